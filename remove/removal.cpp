// What CRemoval decides before it deletes anything: whether the product is
// there at all, on each line of Windows, and the census of the adapters that
// share the VxD port-driver stack.
#include "removal.h"

#include "../detect/class_list.h"
#include "../detect/presence.h"
#include "../detect/probe.h"
#include "../detect/row_path.h"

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
    // first instance of the product's, and only the instances listed. The
    // numbers that did not open are not opened again by the sequences.
    const CInstanceSet& listed = ModemInstancesListed();
    char szKeyPath[kPathBufferSize];
    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k) {
        if (!listed.Has(k))
            continue;
        const InstanceLook look =
            TestClassInstance(fp::K4_ModemClass, k, IsProductsModem, szKeyPath);
        if (look == INSTANCE_PRODUCTS)
            return true;
        if (look == INSTANCE_NOT_OPENED)
            m_modemUnopened.Add(k);
    }
    return false;
}

const CInstanceSet& CRemoval::ModemInstancesListed()
{
    if (!m_bModemListed) {
        ListClassInstances(fp::K4_ModemClass, m_modemListed);
        m_bModemListed = true;
    }
    return m_modemListed;
}

bool CRemoval::ProductRemainsOnNt5(DetectionVerdict v)
{
    // Every verdict but 0 is something of the product on the machine, as on
    // Windows 95/98/Me: the first detection pass listed a file to delete.
    return v != 0;
}

// Before the shared files go, the census asks whether a sibling of the
// product still has an instance in the USB device class. Detection has read
// the DriverDesc of every instance of that class already and noted the
// family members among them; nothing the removal deletes before the census
// is one of them.
bool CRemoval::HasSiblingAdapters()
{
    return (m_installation.m_nFamilySeen & ~fp::kProductFamilyBit) != 0;
}
