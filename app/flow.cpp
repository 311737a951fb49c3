// What "はい" does.
#include "uninst_dlg.h"

void CUninstallDlg::OnOK()
{
    CDialog::OnOK();
}
