// The dialog's shell: construction, initialisation, painting when minimised
// and "いいえ". The "はい" flow is in uninst_dlg_flow.cpp.
#include "uninst_dlg.h"

#include "../host/host.h"

// Picks the dialog's language from the ANSI code page, loads its texts and icon, and classifies
// Windows as the dialog opens, which OnOK's work then relies on. The paint and drag handlers reuse
// the icon loaded at construction.
BEGIN_MESSAGE_MAP(CUninstallDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CUninstallDlg::CUninstallDlg(CWnd* pParent) : CUninstallDlg(CommandLine{CMD_DIALOG}, pParent) {}

// The language is looked up first because the CDialog base already needs its resource language.
CUninstallDlg::CUninstallDlg(const CommandLine& line, CWnd* pParent)
    : CUninstallDlg(LanguageForCodePage(HostGetAnsiCodePage()), line, pParent)
{
}

CUninstallDlg::CUninstallDlg(const Language& language, const CommandLine& line, CWnd* pParent)
    : CDialog(CUninstallDlg::IDD, language.wLanguage, pParent), m_hIcon(NULL), m_nOsKind(OS_OTHER),
      m_texts(language), m_pTexts(&m_texts), m_bWorking(false), m_line(line)
{
    CWinApp* pApp = GetWinApp();
    if (pApp != NULL)
        m_hIcon = pApp->LoadIcon(IDR_MAINFRAME);
}

BOOL CUninstallDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    // Uninstall branches on this; left at OS_OTHER, it would return OUTCOME_NOT_SERVED.
    m_nOsKind = ClassifyHost(HostGetVersion());
    return TRUE; // Windows puts the focus on the default button, "はい"
}

void CUninstallDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // Constructing CPaintDC calls BeginPaint, which validates the window; otherwise WM_PAINT would
    // keep coming.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int cxIcon = GetSystemMetrics(SM_CXICON);
    int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    // Adding 1 rounds an odd margin up: client 37, icon 32 gives 6 / 2 = 3.
    int x = (rect.right - rect.left - cxIcon + 1) / 2;
    int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CUninstallDlg::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(m_hIcon);
}

void CUninstallDlg::OnCancel()
{
    // "いいえ" and Escape: nothing is read or changed.
    CDialog::OnCancel();
}
