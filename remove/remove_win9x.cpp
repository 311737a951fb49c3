// Removal on Windows 95/98/Me, in the flavour that detection recorded. Every
// step is tried whatever the step before did: a file or key that is already
// gone, or that cannot be deleted, is passed over without a word, and the
// restart the deletions need is offered by the flow.
#include "../app/uninst_dlg.h"
#include "../detect/footprint.h"
#include "../detect/match.h"
#include "../framework/rt.h"
#include "../host/host.h"

namespace
{

// A directory as the host gives it, or NULL when there is none or it does not
// fit: the files below it are then out of reach, and a path is never built
// from a part of it.
const char* TakeDirectory(UINT cch, const char* pszBuffer)
{
    return HostDirectoryFits(cch, kPathBufferSize) ? pszBuffer : NULL;
}

// Deletes a file below a directory and notes it. A path that does not fit
// is not built: a truncated one could name another file.
void DeleteFileBelow(CUninstallDlg& dlg, const char* pszDir, const char* pszRow)
{
    if (pszDir == NULL)
        return;
    char szPath[kPathBufferSize];
    if (RtFormat(szPath, sizeof(szPath), "%s%s", pszDir, pszRow) < 0)
        return;
    HostDeleteFile(szPath);
    dlg.m_deletions.NoteFile(szPath);
}

// Windows 95/98/Me delete a key with its subtree (K6 and K7 hold the
// enumerated instances); the host does it depth first on every system.
LONG DeleteKey(CUninstallDlg& dlg, const char* pszPath)
{
    LONG rc = HostRegDeleteTree(pszPath);
    dlg.m_deletions.NoteKey(pszPath, -1, rc);
    return rc;
}

// Deletes instance k of a device class when the value names the product.
// Instances are addressed by number, so a deletion leaves the numbers of the
// others as they were and the scan goes on undisturbed.
void DeleteInstanceIfMatches(CUninstallDlg& dlg, const char* pszClassKeyFormat, int k,
                             const char* pszValueName, const fp::ExpectedText& e)
{
    char szKeyPath[kPathBufferSize];
    if (dlg.InstanceMatches(pszClassKeyFormat, k, pszValueName, e, szKeyPath))
        dlg.m_deletions.NoteKey(pszClassKeyFormat, k, HostRegDeleteTree(szKeyPath));
}

} // namespace

void CUninstallDlg::RemoveOnWin9x()
{
    char szWindows[kPathBufferSize];
    const char* pszWindowsDir =
        TakeDirectory(HostGetWindowsDirectory(szWindows, sizeof(szWindows)), szWindows);
    // A machine can hold both flavours, after both driver disks were tried:
    // each that detection saw goes, and the VxD stack is what is left to
    // remove when detection saw no WDM driver.
    if (m_bWdmInstall)
        RemoveWdmFlavour(pszWindowsDir);
    if (m_bVxdInstall || !m_bWdmInstall)
        RemoveVxdFlavour(pszWindowsDir);
}

LONG CUninstallDlg::RemoveUsbEnum()
{
    return DeleteKey(*this, fp::K6_UsbEnum);
}

void CUninstallDlg::RemoveWdmFlavour(const char* pszWindowsDir)
{
    // The WDM driver uses none of the shared VxD stack, nor F1 to F3 and K7,
    // which the VxD flavour installs: those are left alone.
    DeleteFileBelow(*this, pszWindowsDir, fp::F4_UsbInfCopy);
    DeleteFileBelow(*this, pszWindowsDir, fp::F5_ModemInfCopy);
    DeleteKey(*this, fp::K6_UsbEnum);
    DeleteKey(*this, fp::K8_WdmModemEnum);

    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k) {
        DeleteInstanceIfMatches(*this, fp::K2_WdmClass, k, fp::V_MatchingDeviceId,
                                fp::A3_ProductHardwareId);
        DeleteInstanceIfMatches(*this, fp::K3_WdmModemClass, k, fp::V_MatchingDeviceId,
                                fp::A3_ProductHardwareId);
    }
    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k)
        DeleteInstanceIfMatches(*this, fp::K4_ModemClass, k, fp::V_MatchingDeviceId,
                                fp::A4_WdmModemHardwareId);
}

void CUninstallDlg::RemoveVxdFlavour(const char* pszWindowsDir)
{
    // The VxD stack serves the whole adapter family: deleting it under a
    // sibling that is still installed would leave that adapter without its
    // port driver.
    if (!HasSiblingAdapters()) {
        char szSystem[kPathBufferSize];
        const char* pszSystemDir =
            TakeDirectory(HostGetSystemDirectory(szSystem, sizeof(szSystem)), szSystem);
        DeleteFileBelow(*this, pszSystemDir, fp::F6_SharedSerialDriver);
        DeleteFileBelow(*this, pszSystemDir, fp::F7_SharedSerialLibrary);
        DeleteFileBelow(*this, pszSystemDir, fp::F8_SharedMapperDriver);
        DeleteFileBelow(*this, pszSystemDir, fp::F9_SharedPortDriver);
        DeleteKey(*this, fp::K9_MapsysService);
    }

    DeleteFileBelow(*this, pszWindowsDir, fp::F3_UsbInf);
    DeleteFileBelow(*this, pszWindowsDir, fp::F4_UsbInfCopy);
    DeleteFileBelow(*this, pszWindowsDir, fp::F1_ModemInf);
    DeleteFileBelow(*this, pszWindowsDir, fp::F2_ModemPnf);
    DeleteKey(*this, fp::K6_UsbEnum);
    DeleteKey(*this, fp::K7_UsbModemEnum);

    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k)
        DeleteInstanceIfMatches(*this, fp::K1_UsbClass, k, fp::V_DriverDesc,
                                fp::A1_ProductDriverDesc);
    char szKeyPath[kPathBufferSize];
    char szValue[kPathBufferSize];
    // A modem instance is the product's only when it runs on the shared port
    // driver and came from the product's INF: a sibling's modem has the same
    // port driver and its own INF. InfPath is read only after PortDriver
    // matched.
    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k) {
        if (!InstanceMatches(fp::K4_ModemClass, k, fp::V_PortDriver, fp::A5_VxdPortDriver,
                             szKeyPath))
            continue;
        if (ReadMachineValue(szKeyPath, fp::V_InfPath, szValue, fp::ProbeDefault) == 1 &&
            ValueMatches(szValue, fp::A6_ModemInf))
            m_deletions.NoteKey(fp::K4_ModemClass, k, HostRegDeleteTree(szKeyPath));
    }
}
