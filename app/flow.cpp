// What "はい" does: look for the installation, remove it in the way that suits
// the host, tell the outcome in one message box and, on Windows 95/98/Me,
// offer the restart that the removal needs. Every path ends the dialog.
#include "uninst_dlg.h"

#include "../detect/footprint.h"
#include "../host/host.h"
#include "messages.h"

namespace
{

// Deletes each file of the removal list, slot 0 first. A file that cannot be
// deleted is passed over: the outcome is decided by looking again afterwards.
void DeleteRemovalList(const CUninstallDlg& dlg)
{
    for (unsigned i = 0; i < dlg.m_nRemoveCount && i < kRemovalSlots; ++i)
        if (!dlg.m_astrRemove[i].IsEmpty())
            HostDeleteFile(dlg.m_astrRemove[i]);
}

// TRUE when a listed file is still there after the deletions: without
// administrator rights, or while a program holds the file open, DeleteFileA
// fails and every file stays. A listed path that never existed (an OEM .pnf
// the system did not make) is no failure.
BOOL RemovalListRemains(const CUninstallDlg& dlg)
{
    for (unsigned i = 0; i < dlg.m_nRemoveCount && i < kRemovalSlots; ++i)
        if (!dlg.m_astrRemove[i].IsEmpty() && HostFileExists(dlg.m_astrRemove[i]))
            return TRUE;
    return FALSE;
}

} // namespace

void CUninstallDlg::OnOK()
{
    DetectionVerdict v = DetectInstallation();
    if (IsInstalledVerdict(v)) {
        if (m_nOsKind == OS_WIN9X) {
            RemoveOnWin9x();
            ShowOutcome();
        } else if (m_nOsKind == OS_NT5) {
            DeleteRemovalList(*this);
            BOOL bRemains = RemovalListRemains(*this);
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
        // gone, the removal is done once the machine restarts.
        if (HostRegDeleteTree(fp::K6_UsbEnum) == ERROR_SUCCESS)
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
    m_bWdmInstall = FALSE;
    switch (m_nOsKind) {
    case OS_WIN9X:
        return DetectOnWin9x();
    case OS_NT5:
        return DetectOnNt5();
    default:
        return 0;
    }
}

BOOL CUninstallDlg::IsInstalledVerdict(DetectionVerdict v)
{
    // An instance without DeviceKey (0x02, alone or with 0x01) is not an
    // installation that removal knows how to take apart.
    return v != 0 && (v & ~(VERDICT_FOUND | VERDICT_INF_PRESENT)) == 0 ? TRUE : FALSE;
}

void CUninstallDlg::ShowOutcome()
{
    // The confirmation goes first, so that the box stands alone on the screen.
    HostCloseDialog(m_hWnd);
    if (HostMessageBox(m_hWnd, g_szRemovedRestart, g_szCaption, MB_OKCANCEL | MB_ICONWARNING) ==
        IDOK)
        HostRequestRestart();
}
