// The plan on Windows 95/98/Me: the product's USB, WDM and WDM modem class
// instances and its INF files for the verdict, its modem class instances,
// then both removal sequences as items, the flavour seen first going first.
#include "plan.h"

#include "../host/handles.h"
#include "../runtime/rt.h"
#include "class_list.h"
#include "match.h"
#include "presence.h"
#include "probe.h"
#include "row_path.h"

namespace
{

bool WindowsFileExists(const char* pszWindowsDir, const fp::FileRow& row)
{
    const RowDirectories dirs = {pszWindowsDir, NULL};
    char szPath[kPathBufferSize];
    return PrintRowPath(szPath, dirs, row) && FilePresent(szPath);
}

// True when the enumerated device that a DeviceKey names is driven by the
// VxD stack ("VRKUSB..."). A DeviceKey too long for the device's path names
// no key: a truncated path could reach another device.
bool DeviceIsOnVxdStack(const char* pszDeviceKey)
{
    char szDevicePath[kPathBufferSize];
    char szValue[kPathBufferSize];
    if (RtFormat(szDevicePath, sizeof(szDevicePath), fp::K5_UsbDevice, pszDeviceKey) < 0)
        return false;
    return ReadMachineValue(szDevicePath, fp::V_Device, szValue, fp::ProbeDefault) &&
           ValueMatches(szValue, fp::A2_VxdDevice);
}

// The bit of the family member a DriverDesc names, 0 for none. Each text is
// compared over its own length and the first row that matches counts alone:
// "QLMB-207 ..." must not also count as "QLMB ...", which the order of the
// rows already rules out.
unsigned char FamilyBitOf(const char* pszDesc)
{
    for (int i = 0; i < fp::kFamilySize; ++i)
        if (ValueMatches(pszDesc, fp::Family[i].driverDesc))
            return fp::Family[i].bit;
    return 0;
}

// The product's instances of the modem class (K4). The VxD stack's modem:
// it runs on the shared port driver and came from the product's INF (a
// sibling's modem has the same port driver and its own INF), InfPath read
// only after PortDriver matched. The WDM modem: its hardware id.
bool IsVxdStackModem(HKEY hKey)
{
    return KeyValueMatches(hKey, fp::V_PortDriver, fp::A5_VxdPortDriver) &&
           KeyValueMatches(hKey, fp::V_InfPath, fp::A6_ModemInf);
}

bool IsWdmModem(HKEY hKey)
{
    return KeyValueMatches(hKey, fp::V_MatchingDeviceId, fp::A4_WdmModemHardwareId);
}

// Takes the directory into pszDir, or leaves it "" when the host gives none
// that fits: no path is built below it then.
void TakeDirectory(UINT (*pfnGet)(char*, UINT), char pszDir[kPathBufferSize])
{
    if (!HostTakeDirectory(pfnGet, pszDir))
        pszDir[0] = '\0';
}

} // namespace

CRemovalPlan::CRemovalPlan()
    : m_nItems(0), m_bWdmInstall(false), m_bVxdInstall(false), m_bProductThere(false),
      m_nFamilySeen(0), m_nNextOem(fp::kFirstOemInf)
{
    m_szWindows[0] = '\0';
    m_szSystem[0] = '\0';
}

DetectionVerdict CRemovalPlan::DetectOnWin9x()
{
    const DetectionVerdict v = ScanClassesAndInfs();
    FindModems();
    // The directories the file rows hang from: the Windows directory as the
    // verdict last took it, the system directory only for the shared stack,
    // which a sibling adapter keeps.
    if (m_szWindows[0] == '\0')
        TakeDirectory(HostGetWindowsDirectory, m_szWindows);
    if (!HasSiblingAdapters())
        TakeDirectory(HostGetSystemDirectory, m_szSystem);
    // Both removal sequences, whichever flavour detection saw: a machine can
    // hold pieces of both (after both driver disks were tried, or after a
    // partial removal), and any INF file left in place would set the
    // adapter up again. The flavour seen first goes first.
    m_nItems = 0;
    const bool bVxdFirst = m_bVxdInstall && !m_bWdmInstall;
    AddSequence(bVxdFirst ? fp::GROUP_VXD : fp::GROUP_WDM);
    AddSequence(bVxdFirst ? fp::GROUP_WDM : fp::GROUP_VXD);
    // Every verdict but 0 is the product, 0x02 included, and so is every
    // class instance of it the removal would delete: one a run before could
    // not delete and named, or a USB class instance whose device Device
    // Manager removed (detection gives that no bit). Then its own INF files,
    // which make Windows set the adapter up again when it is plugged in, and
    // its enumerator keys; the shared stack only while no sibling runs on it.
    const RowDirectories dirs = {m_szWindows[0] ? m_szWindows : NULL,
                                 m_szSystem[0] ? m_szSystem : NULL};
    m_bProductThere = v != 0 || !m_usbFound.IsEmpty() || !m_vxdModemsFound.IsEmpty() ||
                      !m_wdmModemsFound.IsEmpty() || ::AnyRowPresent(fp::kOwnRows, dirs) ||
                      (!HasSiblingAdapters() && ::AnyRowPresent(fp::GROUP_SHARED, dirs));
    return v;
}

DetectionVerdict CRemovalPlan::ScanClassesAndInfs()
{
    DetectionVerdict bits = 0;
    m_bWdmInstall = false;
    m_bVxdInstall = false;
    m_usbFound.Clear();
    m_nFamilySeen = 0;
    m_wdmFound.Clear();
    m_wdmModemFound.Clear();
    m_szWindows[0] = '\0';
    m_szSystem[0] = '\0';
    // Each class is listed once, and only the instances listed there are
    // opened. The two classes whose instances carry the product's hardware
    // id when its WDM driver is installed: the device itself, and the modem
    // on top.
    CInstanceSet usbListed;
    ListClassInstances(fp::K1_UsbClass, usbListed);
    struct WdmClass {
        const char* pszFormat;
        CInstanceSet& found;
        CInstanceSet listed;
    } wdmClasses[] = {{fp::K2_WdmClass, m_wdmFound, CInstanceSet()},
                      {fp::K3_WdmModemClass, m_wdmModemFound, CInstanceSet()}};
    for (unsigned c = 0; c < sizeof(wdmClasses) / sizeof(wdmClasses[0]); ++c)
        ListClassInstances(wdmClasses[c].pszFormat, wdmClasses[c].listed);
    char szDeviceKey[kPathBufferSize]; // the DeviceKey of the last instance read
    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k) {
        char szKeyPath[kPathBufferSize];
        // A USB class instance that names the product is the VxD flavour
        // when its device is on the VRKUSB stack; one that has lost its
        // DeviceKey has a verdict bit of its own. Every DriverDesc read
        // counts for the census of the adapters that share the VxD stack.
        char szDesc[kPathBufferSize];
        InstanceProbe usb =
            usbListed.Has(k)
                ? ProbeInstanceThen(fp::K1_UsbClass, k, fp::V_DriverDesc, fp::A1_ProductDriverDesc,
                                    fp::V_DeviceKey, szKeyPath, szDesc, szDeviceKey)
                : PROBE_NOT_READ;
        if (usb != PROBE_NOT_READ)
            m_nFamilySeen |= FamilyBitOf(szDesc);
        if (usb == PROBE_MATCH) {
            m_usbFound.Add(k);
            bits |= VERDICT_NO_DEVICE_KEY;
        } else if (usb == PROBE_BOTH_READ) {
            m_usbFound.Add(k);
            // One device on the VRKUSB stack decides the flavour: another
            // device key read would change neither the verdict nor a flag.
            if (!m_bVxdInstall && DeviceIsOnVxdStack(szDeviceKey)) {
                bits |= VERDICT_FOUND;
                m_bVxdInstall = true;
            }
        }
        for (unsigned c = 0; c < sizeof(wdmClasses) / sizeof(wdmClasses[0]); ++c)
            if (wdmClasses[c].listed.Has(k) &&
                InstanceMatches(wdmClasses[c].pszFormat, k, fp::V_MatchingDeviceId,
                                fp::A3_ProductHardwareId, szKeyPath)) {
                bits |= VERDICT_FOUND;
                m_bWdmInstall = true;
                wdmClasses[c].found.Add(k);
            }
    }

    if (bits == 0) {
        // An installation whose registry entries are gone can still have
        // left its modem INF behind; removal then takes the VxD flavour.
        TakeDirectory(HostGetWindowsDirectory, m_szWindows);
        if (m_szWindows[0] == '\0' || !WindowsFileExists(m_szWindows, fp::F1_ModemInf))
            return 0;
        bits = VERDICT_FOUND;
        m_bVxdInstall = true;
    }
    // An instance without DeviceKey (0x02, 0x03) is returned as it is,
    // without looking at any file.
    if (bits != VERDICT_FOUND)
        return bits;
    TakeDirectory(HostGetWindowsDirectory, m_szWindows);
    if (m_szWindows[0] == '\0')
        return bits;
    // Every INF file that marks an installation is looked at.
    for (unsigned i = 0; i < fp::kFileRows; ++i)
        if ((fp::FileRows[i].groups & fp::GROUP_WIN9X_INF) != 0 &&
            WindowsFileExists(m_szWindows, fp::FileRows[i]))
            bits |= VERDICT_INF_PRESENT;
    return bits;
}

void CRemovalPlan::FindModems()
{
    m_vxdModemsFound.Clear();
    m_wdmModemsFound.Clear();
    // Each listed instance is opened once, and tested first for the
    // sequence that goes first: a modem both tests take is that sequence's,
    // and the other test is not made.
    CInstanceSet listed;
    ListClassInstances(fp::K4_ModemClass, listed);
    const bool bVxdFirst = m_bVxdInstall && !m_bWdmInstall;
    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k) {
        char szKeyPath[kPathBufferSize];
        if (!listed.Has(k) || !PrintInstanceKey(szKeyPath, fp::K4_ModemClass, k))
            continue;
        CKey key(szKeyPath);
        if (!key.IsOpen())
            continue;
        if (bVxdFirst && IsVxdStackModem(key))
            m_vxdModemsFound.Add(k);
        else if (IsWdmModem(key))
            m_wdmModemsFound.Add(k);
        else if (!bVxdFirst && IsVxdStackModem(key))
            m_vxdModemsFound.Add(k);
    }
}

bool CRemovalPlan::HasSiblingAdapters() const
{
    // Detection has read the DriverDesc of every instance of the USB class
    // and noted the family members among them.
    return (m_nFamilySeen & ~fp::Family[0].bit) != 0;
}

void CRemovalPlan::AddItem(unsigned char kind, unsigned char row, unsigned char group, int k)
{
    // Each row once: a row both sequences take keeps its first place. Only
    // an item whose path fits is planned: a path cut short could name
    // another file.
    Item item = {kind, row, group, static_cast<unsigned char>(k)};
    char szPath[kPathBufferSize];
    if (m_nItems == kMaxItems || !PrintItemPath(item, szPath))
        return;
    for (unsigned i = 0; kind != ITEM_INSTANCE && i < m_nItems; ++i)
        if (m_aItems[i].kind == kind && m_aItems[i].row == row)
            return;
    m_aItems[m_nItems++] = item;
}

void CRemovalPlan::AddRows(unsigned groups, unsigned char group)
{
    // Files first, then keys, each in its table's order.
    for (unsigned i = 0; i < fp::kFileRows; ++i)
        if ((fp::FileRows[i].groups & groups) != 0)
            AddItem(ITEM_FILE, static_cast<unsigned char>(i), group, 0);
    for (unsigned i = 0; i < fp::kKeyRows; ++i)
        if ((fp::KeyRows[i].groups & groups) != 0)
            AddItem(ITEM_KEY, static_cast<unsigned char>(i), group, 0);
}

void CRemovalPlan::AddInstances(int nClass, const CInstanceSet& found, unsigned char group)
{
    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k)
        if (found.Has(k))
            AddItem(ITEM_INSTANCE, static_cast<unsigned char>(nClass), group, k);
}

void CRemovalPlan::AddSequence(unsigned char group)
{
    if (group == fp::GROUP_WDM) {
        AddRows(fp::GROUP_WDM, group);
        // The WDM and WDM modem classes in one pass over the numbers, two
        // instances a number.
        for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k) {
            if (m_wdmFound.Has(k))
                AddItem(ITEM_INSTANCE, fp::ROW_K2_WDM_CLASS, group, k);
            if (m_wdmModemFound.Has(k))
                AddItem(ITEM_INSTANCE, fp::ROW_K3_WDM_MODEM_CLASS, group, k);
        }
        AddInstances(fp::ROW_K4_MODEM_CLASS, m_wdmModemsFound, group);
        return;
    }
    // The VxD stack serves the whole adapter family: deleting it under a
    // sibling that is still installed would leave that adapter without its
    // port driver. It goes first, before any INF file.
    if (!HasSiblingAdapters())
        AddRows(fp::GROUP_SHARED, fp::GROUP_SHARED);
    AddRows(fp::GROUP_VXD, group);
    AddInstances(fp::ROW_K1_USB_CLASS, m_usbFound, group);
    AddInstances(fp::ROW_K4_MODEM_CLASS, m_vxdModemsFound, group);
}

bool CRemovalPlan::PrintItemPath(const Item& item, char pszPath[kPathBufferSize]) const
{
    if (item.kind == ITEM_FILE) {
        const RowDirectories dirs = {m_szWindows[0] ? m_szWindows : NULL,
                                     m_szSystem[0] ? m_szSystem : NULL};
        return PrintRowPath(pszPath, dirs, fp::FileRows[item.row]);
    }
    if (item.kind == ITEM_KEY)
        return RtCopyString(pszPath, kPathBufferSize, fp::KeyRows[item.row].path);
    return PrintInstanceKey(pszPath, fp::ClassRows[item.row], item.instance);
}
