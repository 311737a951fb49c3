// What "はい" does: look for the installation, remove it in the way that suits
// the host, tell the outcome in one message box and, on Windows 95/98/Me,
// offer the restart that the removal needs. Every path ends the dialog.
#include "uninst_dlg.h"

#include "../framework/rt.h"
#include "../host/host.h"
#include "messages.h"

namespace
{

// M5 names at most this many items; the rest are counted.
const unsigned kLeftoversNamed = 8;
// The header, eight lines of "\r\n " and HKEY_LOCAL_MACHINE\ with a path of
// at most 259 bytes, the count and the closing line fit easily.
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
    DetectionVerdict v = DetectInstallation();
    if (IsInstalledVerdict(v)) {
        if (m_nOsKind == OS_WIN9X) {
            m_run.RemoveOnWin9x();
            ShowOutcome();
        } else if (m_nOsKind == OS_NT5) {
            bool bRemains = m_run.RemoveOnNt5();
            HostCloseDialog(m_hWnd);
            if (bRemains)
                HostMessageBox(m_hWnd, g_szNotRemoved, g_szCaption, MB_OK | MB_ICONSTOP);
            else
                HostMessageBox(m_hWnd, g_szRemoved, g_szCaption, MB_OK | MB_ICONWARNING);
        }
    } else if (m_nOsKind == OS_WIN9X) {
        // What detection cannot take for an installation (a class entry
        // without DeviceKey, or none at all) can still leave the enumerated
        // device, from which Windows would set the adapter up again: with it
        // gone, the removal is done once the machine restarts. Only a K6
        // that was never there means "not installed".
        if (m_run.RemoveUsbEnum() != ERROR_FILE_NOT_FOUND)
            ShowOutcome();
        else
            HostMessageBox(m_hWnd, g_szNotInstalled, g_szCaption, MB_OK);
    } else if (m_nOsKind == OS_NT5) {
        HostMessageBox(m_hWnd, g_szNotInstalled, g_szCaption, MB_OK);
    }
    // On any other Windows the verdict is always 0: the dialog just closes.
    CDialog::OnOK();
}

DetectionVerdict CUninstallDlg::DetectInstallation()
{
    m_run.m_bWdmInstall = false;
    m_run.m_bVxdInstall = false;
    switch (m_nOsKind) {
    case OS_WIN9X:
        return m_run.DetectOnWin9x();
    case OS_NT5:
        return m_run.DetectOnNt5();
    default:
        return 0;
    }
}

bool CUninstallDlg::IsInstalledVerdict(DetectionVerdict v)
{
    // Found, or an INF file of it present: an instance without DeviceKey
    // beside it (0x03) does not make the rest of the installation any less
    // there. An instance without DeviceKey alone (0x02) is no installation
    // that removal knows how to take apart.
    const DetectionVerdict known = VERDICT_FOUND | VERDICT_INF_PRESENT | VERDICT_NO_DEVICE_KEY;
    return (v & (VERDICT_FOUND | VERDICT_INF_PRESENT)) != 0 && (v & ~known) == 0;
}

void CUninstallDlg::ShowOutcome()
{
    // "Removed" is said only of what is gone: each file and key the removal
    // tried is looked at again first.
    unsigned nLeft = m_run.m_deletions.LookAgain();
    // The confirmation goes first, so that the box stands alone on the screen.
    HostCloseDialog(m_hWnd);
    if (nLeft != 0) {
        // What is left keeps the adapter set up; a restart now would bring
        // it back, so none is offered until the user has dealt with it.
        char szText[kOutcomeTextSize];
        if (!FormatLeftovers(szText, sizeof(szText)))
            RtCopyString(szText, sizeof(szText), g_szPartlyRemoved);
        HostMessageBox(m_hWnd, szText, g_szCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    if (HostMessageBox(m_hWnd, g_szRemovedRestart, g_szCaption, MB_OKCANCEL | MB_ICONWARNING) ==
        IDOK)
        HostRequestRestart();
}

bool CUninstallDlg::FormatLeftovers(char* pszText, unsigned cb) const
{
    // The first lines name what is left, in the order it was tried; the
    // rest is counted, so that the box stays within the screen.
    LineJoiner text(pszText, cb);
    text.Add(g_szPartlyRemoved);
    unsigned nNamed = 0;
    char szPath[kPathBufferSize];
    bool bKey;
    while (nNamed < kLeftoversNamed && m_run.m_deletions.GetLeft(nNamed, szPath, &bKey)) {
        text.Add(" ", bKey ? "HKEY_LOCAL_MACHINE\\" : "", szPath);
        ++nNamed;
    }
    if (m_run.m_deletions.LeftCount() > nNamed) {
        char szMore[32];
        if (RtFormat(szMore, sizeof(szMore), g_szMoreLeft, m_run.m_deletions.LeftCount() - nNamed) <
            0)
            return false;
        text.Add(szMore);
    }
    text.Add(g_szDeleteThenRestart);
    return text.Fits();
}
