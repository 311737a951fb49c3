#include "winapp.h"

#include "../host/host.h"
#include "../runtime/rt.h"
#include "wnd.h"

namespace
{
CWinApp* g_pApp = NULL;
}

BEGIN_MESSAGE_MAP(CWinApp, CMsgTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp() : m_hInstance(GetModuleHandleA(NULL)), m_pMainWnd(NULL)
{
    g_pApp = this;
}

CWinApp* GetWinApp()
{
    return g_pApp;
}

BOOL CWinApp::InitInstance()
{
    return FALSE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(nIDResource));
}

void CWinApp::OnHelp()
{
    char szPath[MAX_PATH];
    DWORD n = HostGetModuleFileName(szPath, sizeof(szPath));
    if (n == 0 || n >= sizeof(szPath))
        return;
    // Replace the extension of the file name (not of a folder) with .hlp.
    DWORD dot = n;
    for (DWORD i = n; i > 0; --i) {
        char c = szPath[i - 1];
        if (c == '\\' || c == '/')
            break;
        if (c == '.') {
            dot = i - 1;
            break;
        }
    }
    szPath[dot] = '\0';
    char szHelp[MAX_PATH];
    if (RtFormat(szHelp, sizeof(szHelp), "%s.hlp", szPath) < 0)
        return;
    if (!HostIsFile(szHelp))
        return; // none ships; an error box about it would help nobody
    HostShowHelp(m_pMainWnd ? m_pMainWnd->m_hWnd : NULL, szHelp);
}

int RunWinApp()
{
    CWinApp* pApp = GetWinApp();
    if (pApp == NULL)
        return 0;
    pApp->InitInstance();
    return pApp->ExitInstance();
}
