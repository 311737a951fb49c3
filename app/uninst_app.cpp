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
    // The command line is read once, here, and decides the rest.
    CUninstallDlg dlg(ReadCommandLine());
    m_pMainWnd = &dlg;
    m_nExitCode = dlg.Run();
    m_pMainWnd = NULL;
    // No message pump follows: the process ends with the dialog.
    return FALSE;
}

int CUninstallApp::ExitInstance()
{
    return m_nExitCode;
}
