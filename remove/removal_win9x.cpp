// Removal on Windows 95/98/Me: both removal sequences, so that whatever of
// the product is on the machine goes, whichever flavour detection saw. Every
// step is tried whatever the step before did: a file or key that is already
// gone, or that cannot be deleted, is passed over here and noted, so that
// the flow can look at it again before it tells the outcome; the restart the
// deletions need is offered by the flow.
#include "removal.h"

#include "../detect/match.h"
#include "../detect/presence.h"
#include "../detect/probe.h"
#include "../detect/row_path.h"
#include "deletion.h"

namespace
{

void DeleteRowFile(CRemoval& removal, const RowDirectories& dirs, const fp::FileRow& row)
{
    char szPath[kPathBufferSize];
    if (!PrintRowPath(szPath, dirs, row) || removal.m_deletions.FileTried(szPath))
        return;
    DeleteNamedFile(szPath);
    removal.m_deletions.NoteFile(szPath);
}

// Windows 95/98/Me delete a key with its subtree (K6 and K7 hold the
// enumerated instances); the host does it depth first on every system.
void DeleteKey(CRemoval& removal, const char* pszPath)
{
    if (!removal.m_deletions.KeyTried(pszPath, -1))
        removal.m_deletions.NoteKey(pszPath, -1, HostRegDeleteTree(pszPath));
}

// Deletes the file and key rows of the given groups, files first, each in
// its table's order.
void DeleteRows(CRemoval& removal, const RowDirectories& dirs, unsigned groups)
{
    for (unsigned i = 0; i < fp::kFileRows; ++i)
        if ((fp::FileRows[i].groups & groups) != 0)
            DeleteRowFile(removal, dirs, fp::FileRows[i]);
    for (unsigned i = 0; i < fp::kKeyRows; ++i)
        if ((fp::KeyRows[i].groups & groups) != 0)
            DeleteKey(removal, fp::KeyRows[i].path);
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
    if (InstanceMatches(pszClassKeyFormat, k, pszValueName, e, szKeyPath))
        DeleteInstance(removal, pszClassKeyFormat, k, szKeyPath);
}

// Deletes instance k of a device class when detection found it naming the
// product: detection probed every instance of the class with the very test
// the removal would apply, and nothing since has changed it but deletions.
void DeleteInstanceIfFound(CRemoval& removal, const char* pszClassKeyFormat, int k,
                           const CInstanceSet& found)
{
    char szKeyPath[kPathBufferSize];
    if (found.Has(k) && PrintInstanceKey(szKeyPath, pszClassKeyFormat, k))
        DeleteInstance(removal, pszClassKeyFormat, k, szKeyPath);
}

// True when instance k of the modem class is one that a removal sequence
// deletes: the VxD stack's modem from the product's INF, or the WDM modem's.
// Both tests in one open.
bool ModemInstanceIsProducts(int k)
{
    char szKeyPath[kPathBufferSize];
    HKEY hKey;
    if (!PrintInstanceKey(szKeyPath, fp::K4_ModemClass, k) ||
        HostRegOpenKey(szKeyPath, &hKey) != ERROR_SUCCESS)
        return false;
    const bool bProducts = (KeyValueMatches(hKey, fp::V_PortDriver, fp::A5_VxdPortDriver) &&
                            KeyValueMatches(hKey, fp::V_InfPath, fp::A6_ModemInf)) ||
                           KeyValueMatches(hKey, fp::V_MatchingDeviceId, fp::A4_WdmModemHardwareId);
    HostRegCloseKey(hKey);
    return bProducts;
}

} // namespace

bool CRemoval::ProductRemainsOnWin9x(DetectionVerdict v)
{
    // Every verdict but 0 is the product, 0x02 included, and so is every
    // class instance of it that the removal would delete, whatever is left
    // of the rest: one that a run before could not delete and named, or a
    // USB class instance whose device Device Manager removed (detection
    // gives that no bit; one in the WDM or WDM modem class gives 0x01).
    if (v != 0 || !m_installation.m_usbInstances.IsEmpty())
        return true;
    // The product's own INF files make Windows set the adapter up again when
    // it is plugged in, and its enumerator keys are what Windows set up; the
    // shared stack is the product's to remove only when no sibling runs on it.
    char szWindows[kPathBufferSize];
    char szSystem[kPathBufferSize];
    const RowDirectories dirs = {
        HostTakeDirectory(HostGetWindowsDirectory, szWindows) ? szWindows : NULL,
        HostTakeDirectory(HostGetSystemDirectory, szSystem) ? szSystem : NULL};
    if (AnyRowPresent(fp::kOwnRows, dirs))
        return true;
    if (AnyRowPresent(fp::GROUP_SHARED, dirs) && !HasSiblingAdapters())
        return true;
    // Detection does not read the modem class: it is read last, up to the
    // first instance of the product's, and only when its key is there.
    if (!ClassKeyPresent(fp::K4_ModemClass))
        return false;
    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k)
        if (ModemInstanceIsProducts(k))
            return true;
    return false;
}

void CRemoval::RemoveOnWin9x()
{
    // The Windows directory is taken once for both sequences.
    char szWindows[kPathBufferSize];
    const char* pszWindowsDir =
        HostTakeDirectory(HostGetWindowsDirectory, szWindows) ? szWindows : NULL;
    // Both sequences run, whichever flavour detection saw: a machine can
    // hold pieces of both (after both driver disks were tried, or after a
    // partial removal), and any INF file left in place would set the adapter
    // up again. The flavour detection saw goes first.
    const CInstallation& found = m_installation;
    if (found.m_bVxdInstall && !found.m_bWdmInstall) {
        RemoveVxdFlavour(pszWindowsDir);
        RemoveWdmFlavour(pszWindowsDir);
    } else {
        RemoveWdmFlavour(pszWindowsDir);
        RemoveVxdFlavour(pszWindowsDir);
    }
}

void CRemoval::RemoveWdmFlavour(const char* pszWindowsDir)
{
    const RowDirectories dirs = {pszWindowsDir, NULL};
    DeleteRows(*this, dirs, fp::GROUP_WDM);

    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k) {
        DeleteInstanceIfFound(*this, fp::K2_WdmClass, k, m_installation.m_wdmInstances);
        DeleteInstanceIfFound(*this, fp::K3_WdmModemClass, k, m_installation.m_wdmModemInstances);
    }
    // A modem instance the other sequence's scan has tried is not probed
    // again: each key is tried once in a run.
    const bool bModemClass = ClassKeyPresent(fp::K4_ModemClass);
    for (int k = fp::kFirstInstance; bModemClass && k <= fp::kLastInstance; ++k)
        if (!m_deletions.KeyTried(fp::K4_ModemClass, k))
            DeleteInstanceIfMatches(*this, fp::K4_ModemClass, k, fp::V_MatchingDeviceId,
                                    fp::A4_WdmModemHardwareId);
}

void CRemoval::RemoveVxdFlavour(const char* pszWindowsDir)
{
    RowDirectories dirs = {pszWindowsDir, NULL};
    // The VxD stack serves the whole adapter family: deleting it under a
    // sibling that is still installed would leave that adapter without its
    // port driver.
    if (!HasSiblingAdapters()) {
        char szSystem[kPathBufferSize];
        if (HostTakeDirectory(HostGetSystemDirectory, szSystem))
            dirs.pszSystem = szSystem;
        DeleteRows(*this, dirs, fp::GROUP_SHARED);
    }
    DeleteRows(*this, dirs, fp::GROUP_VXD);

    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k)
        DeleteInstanceIfFound(*this, fp::K1_UsbClass, k, m_installation.m_usbInstances);
    char szKeyPath[kPathBufferSize];
    char szPortDriver[kPathBufferSize];
    char szInfPath[kPathBufferSize];
    // A modem instance is the product's only when it runs on the shared port
    // driver and came from the product's INF: a sibling's modem has the same
    // port driver and its own INF. InfPath is read only after PortDriver
    // matched, and an instance the WDM sequence's scan tried is passed by.
    const bool bModemClass = ClassKeyPresent(fp::K4_ModemClass);
    for (int k = fp::kFirstInstance; bModemClass && k <= fp::kLastInstance; ++k) {
        if (m_deletions.KeyTried(fp::K4_ModemClass, k))
            continue;
        if (ProbeInstanceThen(fp::K4_ModemClass, k, fp::V_PortDriver, fp::A5_VxdPortDriver,
                              fp::V_InfPath, szKeyPath, szPortDriver,
                              szInfPath) == PROBE_BOTH_READ &&
            ValueMatches(szInfPath, fp::A6_ModemInf))
            DeleteInstance(*this, fp::K4_ModemClass, k, szKeyPath);
    }
}
