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
    UninstallAndTell(HostBeginWork(m_hWnd));
    CDialog::OnOK();
}

Outcome CUninstallDlg::UninstallAndTell(DWORD dwPressed)
{
    CRemoval removal;
    const Outcome outcome = Uninstall(removal);
    ShowOutcome(outcome, removal.Leftovers(), dwPressed);
    return outcome;
}

bool CUninstallDlg::IsInstalledVerdict(DetectionVerdict v)
{
    // Every verdict but 0 is something of the product on the machine; on
    // 95/98/Me the plan looks further than the verdict (IsProductThere).
    return v != 0;
}

Outcome CUninstallDlg::Uninstall(CRemoval& removal)
{
    // Detection for the host's kind builds the plan, which then says
    // whether anything of the product is there.
    if (m_nOsKind == OS_WIN9X) {
        m_plan.DetectOnWin9x();
        if (!m_plan.IsProductThere())
            return OUTCOME_NOT_INSTALLED;
        removal.RemoveOnWin9x(m_plan);
        return removal.Leftovers().Count() != 0 ? OUTCOME_LEFT_WIN9X : OUTCOME_REMOVED_RESTART;
    }
    if (m_nOsKind == OS_NT5) {
        if (!IsInstalledVerdict(m_plan.DetectOnNt5()))
            return OUTCOME_NOT_INSTALLED;
        removal.RemoveOnNt5(m_plan);
        return removal.Leftovers().Count() != 0 ? OUTCOME_LEFT_NT5 : OUTCOME_REMOVED;
    }
    // On any other Windows the verdict is always 0: the dialog just closes.
    return OUTCOME_NOT_SERVED;
}

void CUninstallDlg::ShowOutcome(Outcome outcome, const CLeftovers& left, DWORD dwPressed)
{
    const TextTable& t = *m_pTexts;
    // M3 stands over the dialog; the boxes that tell what was done stand
    // alone on the screen, the confirmation closed first.
    switch (outcome) {
    case OUTCOME_NOT_SERVED:
        return;
    case OUTCOME_NOT_INSTALLED:
        AskUser(t.pszNotInstalled, MB_OK, BOX_OVER_DIALOG, dwPressed);
        return;
    case OUTCOME_REMOVED:
        AskUser(t.pszRemoved, MB_OK | MB_ICONWARNING, BOX_ALONE, dwPressed);
        return;
    case OUTCOME_REMOVED_RESTART:
        if (AskUser(t.pszRemovedRestart, MB_OKCANCEL | MB_ICONWARNING, BOX_ALONE, dwPressed) ==
            IDOK)
            RequestRestart();
        return;
    default:
        break;
    }
    // What is left keeps the adapter set up; a restart now would bring it
    // back, so none is offered until the user has dealt with it.
    const bool bNt5 = outcome == OUTCOME_LEFT_NT5;
    const char* pszFirst = bNt5 ? t.pszNotRemoved : t.pszPartlyRemoved;
    char szText[kOutcomeTextSize];
    if (!FormatLeftovers(szText, sizeof(szText), left, pszFirst,
                         bNt5 ? t.pszNotRemovedAdvice : t.pszPartlyRemovedAdvice))
        RtCopyString(szText, sizeof(szText), pszFirst);
    AskUser(szText, MB_OK | MB_ICONSTOP, BOX_ALONE, dwPressed);
}

int CUninstallDlg::AskUser(const char* pszText, UINT uStyle, BoxPlace place, DWORD dwPressed)
{
    // Without the dialog no window may wait for a press: the switches give
    // the answer a person would, OK where it is the only button, and for
    // the restart offer what /R says.
    if (m_line.Unattended())
        return (uStyle & MB_TYPEMASK) == MB_OKCANCEL ? m_line.RestartAnswer() : IDOK;
    return HostMessageBox(m_hWnd, pszText, m_pTexts->pszCaption, uStyle, dwPressed, place);
}

ExitCode CUninstallDlg::Run()
{
    if (m_line.Unattended()) {
        // The work of "はい", with no dialog: the Windows it runs on is
        // classified as OnInitDialog does, and there is no press to wait out.
        m_nOsKind = ClassifyHost(HostGetVersion());
        return ExitCodeFor(m_line, UninstallAndTell(0));
    }
    if (m_line.ShowsUsage()) {
        // No dialog and no press: the box alone, owned by nobody.
        HostMessageBox(NULL, m_pTexts->pszUsage, m_pTexts->pszCaption, MB_OK | MB_ICONINFORMATION,
                       0, BOX_OVER_DIALOG);
        // No work ran: 0 for /?, 5 for a line not understood.
        return ExitCodeFor(m_line, OUTCOME_NOT_SERVED);
    }
    if (m_line.mode != CMD_DIALOG)
        return EXIT_NOT_UNDERSTOOD; // with /S: nothing may be shown
    // Both buttons end in the same place, so the result is not looked at.
    DoModal();
    return EXIT_REMOVED;
}

void CUninstallDlg::RequestRestart()
{
    HostRequestRestart(EWX_REBOOT);
}

bool CUninstallDlg::FormatLeftovers(char* pszText, unsigned cb, const CLeftovers& left,
                                    const char* pszFirst, const char* pszLast) const
{
    // The first lines name what is left, in the order it was tried, each on
    // a line of its own behind the item mark; the rest is counted, so that
    // the box stays within the screen. Blank lines set the items apart from
    // the header and the advice.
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
