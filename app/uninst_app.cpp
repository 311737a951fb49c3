#include "uninst_app.h"

#include "uninst_dlg.h"

BEGIN_MESSAGE_MAP(CUninstallApp, CWinApp)
ON_COMMAND(ID_STANDARD_HELP, OnHelp)
END_MESSAGE_MAP()

// The one application object, constructed before the entry code runs
// InitInstance.
CUninstallApp theApp;

BOOL CUninstallApp::InitInstance()
{
    Enable3dControlsStatic();
    CUninstallDlg dlg;
    m_pMainWnd = &dlg;
    // Both buttons end in the same place, so the result is not looked at.
    dlg.DoModal();
    m_pMainWnd = NULL;
    // No message pump follows: the process ends with the dialog.
    return FALSE;
}
