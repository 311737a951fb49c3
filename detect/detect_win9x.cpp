// Detection on Windows 95/98/Me: the product's USB, WDM and WDM modem class
// instances, then its INF files.
#include "../app/uninst_dlg.h"
#include "../host/host.h"
#include "footprint.h"
#include "match.h"

namespace
{

// The two classes whose instances carry the product's hardware id when its
// WDM driver is installed: the device itself, and the modem on top of it.
const char* const kWdmClasses[] = {fp::K2_WdmClass, fp::K3_WdmModemClass};

// The INF files that mark an installation, in the order they are probed:
// a folder below the Windows directory, then the file's own name.
struct InfFile {
    const char* pszFolder;
    const char* pszName;
};
const InfFile kInfFiles[] = {
    {fp::InfDir, fp::F3_UsbInfName},
    {fp::InfOtherDir, fp::F4_UsbInfCopyName},
    {fp::InfDir, fp::F1_ModemInfName},
    {fp::InfDir, fp::F2_ModemPnfName},
};

// The Windows directory into pszDir (260 bytes). False when the host cannot
// give it or it does not fit: then no file below it is probed.
bool GetWindowsDir(char* pszDir)
{
    return HostDirectoryFits(HostGetWindowsDirectory(pszDir, kPathBufferSize), kPathBufferSize);
}

// A path that does not fit 260 bytes names no file; a truncated one could
// name another.
BOOL WindowsFileExists(const char* pszWindowsDir, const char* pszFolder, const char* pszName)
{
    char szPath[kPathBufferSize];
    if (RtFormat(szPath, sizeof(szPath), "%s%s%s", pszWindowsDir, pszFolder, pszName) < 0)
        return FALSE;
    return HostFileExists(szPath);
}

// True when the enumerated device that a DeviceKey names is driven by the
// VxD stack ("VRKUSB..."). A DeviceKey too long for the device's path names
// no key: a truncated path could reach another device.
bool DeviceIsOnVxdStack(CUninstallDlg& dlg, const char* pszDeviceKey)
{
    char szDevicePath[kPathBufferSize];
    char szValue[kPathBufferSize];
    if (RtFormat(szDevicePath, sizeof(szDevicePath), fp::K5_UsbDevice, pszDeviceKey) < 0)
        return false;
    return dlg.ReadMachineValue(szDevicePath, fp::V_Device, szValue, fp::ProbeDefault) == 1 &&
           ValueMatches(szValue, fp::A2_VxdDevice);
}

} // namespace

DetectionVerdict CUninstallDlg::DetectOnWin9x()
{
    DetectionVerdict bits = 0;
    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k) {
        char szKeyPath[kPathBufferSize];
        // A USB class instance that names the product is the VxD flavour
        // when its device is on the VRKUSB stack; one that has lost its
        // DeviceKey has a verdict bit of its own.
        if (InstanceMatches(fp::K1_UsbClass, k, fp::V_DriverDesc, fp::A1_ProductDriverDesc,
                            szKeyPath)) {
            if (ReadMachineValue(szKeyPath, fp::V_DeviceKey, m_szDeviceKey, fp::ProbeDefault) != 1)
                bits |= VERDICT_NO_DEVICE_KEY;
            else if (DeviceIsOnVxdStack(*this, m_szDeviceKey)) {
                bits |= VERDICT_FOUND;
                m_bVxdInstall = TRUE;
            }
        }
        for (unsigned c = 0; c < sizeof(kWdmClasses) / sizeof(kWdmClasses[0]); ++c)
            if (InstanceMatches(kWdmClasses[c], k, fp::V_MatchingDeviceId, fp::A3_ProductHardwareId,
                                szKeyPath)) {
                bits |= VERDICT_FOUND;
                m_bWdmInstall = TRUE;
            }
    }

    char szWindowsDir[kPathBufferSize];
    if (bits == 0) {
        // An installation whose registry entries are gone can still have
        // left its modem INF behind; removal then takes the VxD flavour.
        if (!GetWindowsDir(szWindowsDir) ||
            !WindowsFileExists(szWindowsDir, fp::InfDir, fp::F1_ModemInfName))
            return 0;
        bits = VERDICT_FOUND;
        m_bVxdInstall = TRUE;
    }
    // An instance without DeviceKey (0x02, 0x03) is returned as it is,
    // without looking at any file.
    if (bits != VERDICT_FOUND || !GetWindowsDir(szWindowsDir))
        return bits;
    for (unsigned i = 0; i < sizeof(kInfFiles) / sizeof(kInfFiles[0]); ++i)
        if (WindowsFileExists(szWindowsDir, kInfFiles[i].pszFolder, kInfFiles[i].pszName))
            bits |= VERDICT_INF_PRESENT;
    return bits;
}
