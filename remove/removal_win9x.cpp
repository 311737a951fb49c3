// Removal on Windows 95/98/Me: both removal sequences, so that whatever of
// the product is on the machine goes, whichever flavour detection saw. Every
// step is tried whatever the step before did: a file or key that is already
// gone, or that cannot be deleted, is passed over here and noted, so that
// the flow can look at it again before it tells the outcome; the restart the
// deletions need is offered by the flow.
#include "removal.h"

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

// Deletes each instance of the modem class that test takes for the
// product's. An instance the other sequence's scan tried, or could not open,
// is passed by: each key is tried once in a run, and the run's deletions
// make no key appear that could not be opened before.
void DeleteModemInstances(CRemoval& removal, InstanceTest test)
{
    const CInstanceSet& listed = removal.ModemInstancesListed();
    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k) {
        if (!listed.Has(k) || removal.m_deletions.KeyTried(fp::K4_ModemClass, k) ||
            removal.m_modemUnopened.Has(k))
            continue;
        char szKeyPath[kPathBufferSize];
        const InstanceLook look = TestClassInstance(fp::K4_ModemClass, k, test, szKeyPath);
        if (look == INSTANCE_NOT_OPENED)
            removal.m_modemUnopened.Add(k);
        else if (look == INSTANCE_PRODUCTS)
            DeleteInstance(removal, fp::K4_ModemClass, k, szKeyPath);
    }
}

} // namespace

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
    DeleteModemInstances(*this, IsWdmModem);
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
    DeleteModemInstances(*this, IsVxdStackModem);
}
