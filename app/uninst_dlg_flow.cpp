// What "はい" does: look for the installation, remove it in the way that suits
// the host, tell the outcome in one message box and, on Windows 95/98/Me,
// offer the restart that the removal needs. Every path ends the dialog.
#include "uninst_dlg.h"

#include "../runtime/rt.h"
#include "../host/host.h"

namespace
{

// The header, eight lines of "\r\n", the item mark and "HKEY_LOCAL_MACHINE\"
// with a path of at most 259 bytes, the count, the blank lines and the
// advice fit easily.
const unsigned kOutcomeTextSize = 3072;

// Lines joined by "\r\n" in a fixed buffer. A line that does not fit
// spoils the whole text: a message is never shown cut.
class LineJoiner
{
public:
    LineJoiner(char* pszText, unsigned cb) : m_pszText(pszText), m_cb(cb), m_n(0) {}
    void Add(const char* a, const char* b = "", const char* c = "")
    {
        if (m_n < 0)
            return;
        int k = RtFormat(m_pszText + m_n, m_cb - m_n, m_n == 0 ? "%s%s%s" : "\r\n%s%s%s", a, b, c);
        m_n = k < 0 ? -1 : m_n + k;
    }
    bool Fits() const { return m_n >= 0; }

private:
    char* m_pszText;
    unsigned m_cb;
    int m_n;
};

} // namespace

void CUninstallDlg::OnOK()
{
    // The first press is the only one. A second IDOK comes while the work
    // runs when it was posted (a disabled button stops clicks, not posted
    // commands) and a message box's modal loop dispatches it to the dialog.
    if (m_bWorking)
        return;
    m_bWorking = true;
    // The moment of the press goes to every box: each waits until the input
    // that began with it has stopped.
    DWORD dwPressed = HostBeginWork(m_hWnd);
    DetectionVerdict v = DetectInstallation();
    if (m_nOsKind == OS_WIN9X)
        FinishOnWin9x(v, dwPressed);
    else if (m_nOsKind == OS_NT5)
        FinishOnNt5(v, dwPressed);
    // On any other Windows the verdict is always 0: the dialog just closes.
    CDialog::OnOK();
}

DetectionVerdict CUninstallDlg::DetectInstallation()
{
    switch (m_nOsKind) {
    case OS_WIN9X:
        return m_installation.DetectOnWin9x();
    case OS_NT5:
        // The first of the removal's passes over the OEM copies.
        return m_removal.DetectPassOnNt5();
    default:
        return 0;
    }
}

bool CUninstallDlg::IsInstalledVerdict(DetectionVerdict v)
{
    // The removal's rule for 2000/XP; its rule for 95/98/Me
    // (ProductRemainsOnWin9x) looks further than the verdict.
    return CRemoval::ProductRemainsOnNt5(v);
}

void CUninstallDlg::FinishOnWin9x(DetectionVerdict v, DWORD dwPressed)
{
    // Not only what detection takes for an installation: an INF file left
    // behind would set the adapter up again the next time it is plugged in,
    // so whatever of the product is left counts, and a second run after a
    // partial removal finishes it.
    if (!m_removal.ProductRemainsOnWin9x(v)) {
        HostMessageBox(m_hWnd, m_pTexts->pszNotInstalled, m_pTexts->pszCaption, MB_OK, dwPressed,
                       BOX_OVER_DIALOG);
        return;
    }
    m_removal.RemoveOnWin9x();
    // "Removed" is said only of what is gone: each file and key the removal
    // tried is looked at again first.
    m_removal.LookAgainOnWin9x();
    // The boxes that tell what was done stand alone on the screen: the
    // confirmation is closed first.
    if (m_removal.m_leftovers.Count() != 0) {
        // What is left keeps the adapter set up; a restart now would bring
        // it back, so none is offered until the user has dealt with it.
        ShowLeftovers(m_pTexts->pszPartlyRemoved, m_pTexts->pszPartlyRemovedAdvice, dwPressed);
        return;
    }
    if (HostMessageBox(m_hWnd, m_pTexts->pszRemovedRestart, m_pTexts->pszCaption,
                       MB_OKCANCEL | MB_ICONWARNING, dwPressed, BOX_ALONE) == IDOK)
        HostRequestRestart(EWX_REBOOT);
}

void CUninstallDlg::FinishOnNt5(DetectionVerdict v, DWORD dwPressed)
{
    if (!IsInstalledVerdict(v)) {
        HostMessageBox(m_hWnd, m_pTexts->pszNotInstalled, m_pTexts->pszCaption, MB_OK, dwPressed,
                       BOX_OVER_DIALOG);
        return;
    }
    m_removal.RemoveOnNt5();
    if (m_removal.m_leftovers.Count() != 0)
        ShowLeftovers(m_pTexts->pszNotRemoved, m_pTexts->pszNotRemovedAdvice, dwPressed);
    else
        HostMessageBox(m_hWnd, m_pTexts->pszRemoved, m_pTexts->pszCaption, MB_OK | MB_ICONWARNING,
                       dwPressed, BOX_ALONE);
}

void CUninstallDlg::ShowLeftovers(const char* pszFirst, const char* pszLast, DWORD dwPressed)
{
    char szText[kOutcomeTextSize];
    if (!FormatLeftovers(szText, sizeof(szText), pszFirst, pszLast))
        RtCopyString(szText, sizeof(szText), pszFirst);
    HostMessageBox(m_hWnd, szText, m_pTexts->pszCaption, MB_OK | MB_ICONSTOP, dwPressed, BOX_ALONE);
}

bool CUninstallDlg::FormatLeftovers(char* pszText, unsigned cb, const char* pszFirst,
                                    const char* pszLast) const
{
    // The first lines name what is left, in the order it was tried, each on
    // a line of its own behind the item mark; the rest is counted, so that
    // the box stays within the screen. Blank lines set the items apart from
    // the header and the advice.
    const CLeftovers& left = m_removal.m_leftovers;
    LineJoiner text(pszText, cb);
    text.Add(pszFirst);
    text.Add("");
    for (unsigned i = 0; i < left.NamedCount(); ++i) {
        bool bKey;
        const char* pszPath = left.Named(i, &bKey);
        text.Add(m_pTexts->pszItem, bKey ? "HKEY_LOCAL_MACHINE\\" : "", pszPath);
    }
    if (left.Count() > left.NamedCount()) {
        char szMore[32];
        if (RtFormat(szMore, sizeof(szMore), m_pTexts->pszMoreLeft,
                     left.Count() - left.NamedCount()) < 0)
            return false;
        text.Add(szMore);
    }
    text.Add("");
    text.Add(pszLast);
    return text.Fits();
}
