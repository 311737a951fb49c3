// Removal on Windows 95/98/Me, in each flavour that detection saw. Every step
// is tried whatever the step before did: a file or key that is already gone,
// or that cannot be deleted, is passed over here and noted, so that the flow
// can look at it again before it tells the outcome; the restart the
// deletions need is offered by the flow.
#include "removal.h"

#include "../detect/match.h"
#include "../detect/probe.h"

namespace
{

// The directories the file rows hang from, NULL where the host gave none
// that fits: the files below it are then out of reach.
struct Directories {
    const char* pszWindows;
    const char* pszSystem;
};

void DeleteRowFile(CRemoval& removal, const Directories& dirs, const fp::FileRow& row)
{
    const char* pszDir = row.base == fp::WINDOWS_DIR ? dirs.pszWindows : dirs.pszSystem;
    char szPath[kPathBufferSize];
    if (pszDir == NULL || !PrintFilePath(szPath, pszDir, row.folder, row.name))
        return;
    HostDeleteFile(szPath);
    removal.m_deletions.NoteFile(szPath);
}

// Windows 95/98/Me delete a key with its subtree (K6 and K7 hold the
// enumerated instances); the host does it depth first on every system.
LONG DeleteKey(CRemoval& removal, const char* pszPath)
{
    LONG rc = HostRegDeleteTree(pszPath);
    removal.m_deletions.NoteKey(pszPath, -1, rc);
    return rc;
}

// Deletes instance k of a device class when the value names the product.
// Instances are addressed by number, so a deletion leaves the numbers of the
// others as they were and the scan goes on undisturbed.
void DeleteInstance(CRemoval& removal, const char* pszClassKeyFormat, int k, const char* pszKeyPath)
{
    removal.m_deletions.NoteKey(pszClassKeyFormat, k, HostRegDeleteTree(pszKeyPath));
}

void DeleteInstanceIfMatches(CRemoval& removal, const char* pszClassKeyFormat, int k,
                             const char* pszValueName, const fp::ExpectedText& e)
{
    char szKeyPath[kPathBufferSize];
    if (removal.InstanceMatches(pszClassKeyFormat, k, pszValueName, e, szKeyPath))
        DeleteInstance(removal, pszClassKeyFormat, k, szKeyPath);
}

} // namespace

void CRemoval::RemoveOnWin9x()
{
    // The Windows directory is taken once for both flavours.
    char szWindows[kPathBufferSize];
    const char* pszWindowsDir =
        HostTakeDirectory(HostGetWindowsDirectory, szWindows) ? szWindows : NULL;
    // A machine can hold both flavours, after both driver disks were tried:
    // each that detection saw goes, and the VxD stack is what is left to
    // remove when detection saw no WDM driver.
    if (m_bWdmInstall)
        RemoveWdmFlavour(pszWindowsDir);
    if (m_bVxdInstall || !m_bWdmInstall)
        RemoveVxdFlavour(pszWindowsDir);
}

LONG CRemoval::RemoveUsbEnum()
{
    return DeleteKey(*this, fp::K6_UsbEnum);
}

void CRemoval::RemoveWdmFlavour(const char* pszWindowsDir)
{
    // The WDM driver uses none of the shared VxD stack, nor F1 to F3 and K7,
    // which the VxD flavour installs: those are left alone.
    const Directories dirs = {pszWindowsDir, NULL};
    DeleteRowFile(*this, dirs, fp::F4_UsbInfCopy);
    DeleteRowFile(*this, dirs, fp::F5_ModemInfCopy);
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

void CRemoval::RemoveVxdFlavour(const char* pszWindowsDir)
{
    Directories dirs = {pszWindowsDir, NULL};
    // The VxD stack serves the whole adapter family: deleting it under a
    // sibling that is still installed would leave that adapter without its
    // port driver.
    if (!HasSiblingAdapters()) {
        char szSystem[kPathBufferSize];
        if (HostTakeDirectory(HostGetSystemDirectory, szSystem))
            dirs.pszSystem = szSystem;
        DeleteRowFile(*this, dirs, fp::F6_SharedSerialDriver);
        DeleteRowFile(*this, dirs, fp::F7_SharedSerialLibrary);
        DeleteRowFile(*this, dirs, fp::F8_SharedMapperDriver);
        DeleteRowFile(*this, dirs, fp::F9_SharedPortDriver);
        DeleteKey(*this, fp::K9_MapsysService);
    }

    DeleteRowFile(*this, dirs, fp::F3_UsbInf);
    DeleteRowFile(*this, dirs, fp::F4_UsbInfCopy);
    DeleteRowFile(*this, dirs, fp::F1_ModemInf);
    DeleteRowFile(*this, dirs, fp::F2_ModemPnf);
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
        if (ReadMachineValue(szKeyPath, fp::V_InfPath, szValue, fp::ProbeDefault) &&
            ValueMatches(szValue, fp::A6_ModemInf))
            DeleteInstance(*this, fp::K4_ModemClass, k, szKeyPath);
    }
}
