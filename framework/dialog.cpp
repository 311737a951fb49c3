#include "dialog.h"

#include "resources.h"
#include "winapp.h"

CDialog::CDialog(UINT nIDTemplate, LANGID wLanguage, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_wLanguage(wLanguage), m_pParentWnd(pParentWnd)
{
}

const BYTE* CDialog::Template() const
{
    return FindResourceIn(RT_DIALOG, m_nIDTemplate, m_wLanguage);
}

INT_PTR CDialog::DoModal()
{
    const BYTE* pTemplate = Template();
    if (pTemplate == NULL)
        return -1;
    HWND hParent = m_pParentWnd ? m_pParentWnd->m_hWnd : NULL;
    // The template as found, an extended one too (DLGTEMPLATEEX): Windows 95
    // reads both kinds from memory as it does from the module.
    INT_PTR r =
        DialogBoxIndirectParamA(ResourceModule(), reinterpret_cast<LPCDLGTEMPLATEA>(pTemplate),
                                hParent, DialogProc, reinterpret_cast<LPARAM>(this));
    m_hWnd = NULL;
    return r;
}

void CDialog::EndDialog(int nResult)
{
    if (m_hWnd)
        ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    // A template at 0,0 without an owner would sit in the screen's corner.
    if (m_pParentWnd == NULL && TemplateAtOrigin())
        CenterOnScreen();
    return TRUE;
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool CDialog::TemplateAtOrigin() const
{
    const BYTE* p = Template();
    if (p == NULL)
        return false;
    // DLGTEMPLATEEX starts with version 1 and signature 0xFFFF; its x and y
    // follow at offset 18. A plain DLGTEMPLATE has them at offset 10.
    bool ex = p[0] == 1 && p[1] == 0 && p[2] == 0xFF && p[3] == 0xFF;
    DWORD at = ex ? 18 : 10;
    return p[at] == 0 && p[at + 1] == 0 && p[at + 2] == 0 && p[at + 3] == 0;
}

void CDialog::CenterOnScreen()
{
    RECT area;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
        area.left = area.top = 0;
        area.right = GetSystemMetrics(SM_CXSCREEN);
        area.bottom = GetSystemMetrics(SM_CYSCREEN);
    }
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    int x = area.left + ((area.right - area.left) - (rc.right - rc.left)) / 2;
    int y = area.top + ((area.bottom - area.top) - (rc.bottom - rc.top)) / 2;
    SetWindowPos(m_hWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CDialog::RouteCommand(UINT nId)
{
    LRESULT r;
    if (DispatchMapped(WM_COMMAND, nId, &r))
        return true;
    CWinApp* pApp = GetWinApp();
    return pApp != NULL && pApp->DispatchMapped(WM_COMMAND, nId, &r);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        CDialog* pDlg = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongA(hWnd, DWL_USER, static_cast<LONG>(lParam));
        pDlg->m_hWnd = hWnd;
        return pDlg->OnInitDialog();
    }
    CDialog* pDlg = reinterpret_cast<CDialog*>(GetWindowLongA(hWnd, DWL_USER));
    if (pDlg == NULL)
        return FALSE;
    return pDlg->OnMessage(message, wParam, lParam);
}

INT_PTR CDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        default:
            return RouteCommand(LOWORD(wParam));
        }
    case WM_HELP:
        RouteCommand(ID_STANDARD_HELP);
        return TRUE;
    case WM_CLOSE:
        // Ends the modal state and hides the dialog at once, so that a box
        // shown afterwards stands alone on the screen.
        ShowWindow(m_hWnd, SW_HIDE);
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        break;
    }
    m_bUseDefault = false;
    LRESULT result = 0;
    if (!DispatchMapped(message, 0, &result) || m_bUseDefault)
        return FALSE;
    // WM_QUERYDRAGICON is one of the messages whose result a dialog procedure
    // returns directly.
    if (message == WM_QUERYDRAGICON)
        return static_cast<INT_PTR>(result);
    return TRUE;
}
