// Detection on Windows 95/98/Me: the product's USB, WDM and WDM modem class
// instances, then its INF files.
#include "installation.h"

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

} // namespace

DetectionVerdict CInstallation::DetectOnWin9x()
{
    DetectionVerdict bits = 0;
    m_bWdmInstall = false;
    m_bVxdInstall = false;
    m_usbInstances.Clear();
    m_nFamilySeen = 0;
    m_wdmInstances.Clear();
    m_wdmModemInstances.Clear();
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
    } wdmClasses[] = {{fp::K2_WdmClass, m_wdmInstances, CInstanceSet()},
                      {fp::K3_WdmModemClass, m_wdmModemInstances, CInstanceSet()}};
    for (unsigned c = 0; c < sizeof(wdmClasses) / sizeof(wdmClasses[0]); ++c)
        ListClassInstances(wdmClasses[c].pszFormat, wdmClasses[c].listed);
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
                                    fp::V_DeviceKey, szKeyPath, szDesc, m_szDeviceKey)
                : PROBE_NOT_READ;
        if (usb != PROBE_NOT_READ)
            m_nFamilySeen |= FamilyBitOf(szDesc);
        if (usb == PROBE_MATCH) {
            m_usbInstances.Add(k);
            bits |= VERDICT_NO_DEVICE_KEY;
        } else if (usb == PROBE_BOTH_READ) {
            m_usbInstances.Add(k);
            // One device on the VRKUSB stack decides the flavour: another
            // device key read would change neither the verdict nor a flag.
            if (!m_bVxdInstall && DeviceIsOnVxdStack(m_szDeviceKey)) {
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

    char szWindowsDir[kPathBufferSize];
    if (bits == 0) {
        // An installation whose registry entries are gone can still have
        // left its modem INF behind; removal then takes the VxD flavour.
        if (!HostTakeDirectory(HostGetWindowsDirectory, szWindowsDir) ||
            !WindowsFileExists(szWindowsDir, fp::F1_ModemInf))
            return 0;
        bits = VERDICT_FOUND;
        m_bVxdInstall = true;
    }
    // An instance without DeviceKey (0x02, 0x03) is returned as it is,
    // without looking at any file.
    if (bits != VERDICT_FOUND || !HostTakeDirectory(HostGetWindowsDirectory, szWindowsDir))
        return bits;
    // Every INF file that marks an installation is looked at.
    for (unsigned i = 0; i < fp::kFileRows; ++i)
        if ((fp::FileRows[i].groups & fp::GROUP_WIN9X_INF) != 0 &&
            WindowsFileExists(szWindowsDir, fp::FileRows[i]))
            bits |= VERDICT_INF_PRESENT;
    return bits;
}
