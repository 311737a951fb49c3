// The product's registry rows, texts and files as the tests spell them: written out
// here, not taken from the program's catalogue, so that a wrong row in the
// catalogue shows in the tests of every area.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace rows
{

// Device classes, each with its separator: an instance's number follows.
const char kUsbClass[] = "System\\CurrentControlSet\\Services\\Class\\Usb\\";
const char kWdmClass[] = "System\\CurrentControlSet\\Services\\Class\\Wdm\\";
const char kWdmModemClass[] = "System\\CurrentControlSet\\Services\\Class\\WDMMODEM\\";
const char kModemClass[] = "System\\CurrentControlSet\\Services\\Class\\Modem\\";

// The key of instance k of a device class, numbered as the system does:
// Instance(kModemClass, 5) names ...\Class\Modem\0005.
inline std::string Instance(const char* cls, int k)
{
    char number[16];
    std::snprintf(number, sizeof(number), "%04d", k);
    return cls + std::string(number);
}

// Enumerated devices and the shared port driver's service, as whole keys.
const char kUsbEnum[] = "ENUM\\USB\\VID_0D5A&PID_0213";
const char kUsbModemEnum[] = "ENUM\\USBMODEM\\VID_0D5A&PID_0213";
const char kWdmModemEnum[] = "ENUM\\WDM_MODEM\\VKQ9901";
const char kMapsys[] = "System\\CurrentControlSet\\Services\\mapsys";

// Values that name the product.
const char kProductDesc[] = "KR420-BDX USB Port Adapter";
const char kHardwareId[] = "USB\\VID_0D5A&PID_0213";

// The product's files as the program builds them from C:\WINDOWS and
// C:\WINDOWS\SYSTEM: the INF files F1 to F5 and the shared VxD stack F6 to F9.
// On Windows 2000/XP, N3 and N4 are F3 and F1 below that Windows folder.
const char kWindows[] = "C:\\WINDOWS";
const char kF1[] = "C:\\WINDOWS\\inf\\mdmvrk2u.inf";
const char kF2[] = "C:\\WINDOWS\\inf\\mdmvrk2u.pnf";
const char kF3[] = "C:\\WINDOWS\\inf\\vrkhpusb.inf";
const char kF4[] = "C:\\WINDOWS\\inf\\Other\\vorlekvrkhpusb.inf";
const char kF5[] = "C:\\WINDOWS\\inf\\Other\\vorlekMdmvrk2u.inf";
const char kF6[] = "C:\\WINDOWS\\SYSTEM\\sysfser.sys";
const char kF7[] = "C:\\WINDOWS\\SYSTEM\\sysfser.dll";
const char kF8[] = "C:\\WINDOWS\\SYSTEM\\sysfmapr.sys";
const char kF9[] = "C:\\WINDOWS\\SYSTEM\\sysfport.vxd";

// A file row's path below the Windows folder: UnderWindows(kF3) is
// \inf\vrkhpusb.inf.
inline const char* UnderWindows(const char* row)
{
    return row + sizeof(kWindows) - 1;
}
inline std::string UnderWindows(const std::string& row)
{
    return row.substr(sizeof(kWindows) - 1);
}

// A file row's bare file name: FileName(kF3) is vrkhpusb.inf.
inline const char* FileName(const char* row)
{
    return std::strrchr(row, '\\') + 1;
}

// A file row below another Windows folder (its system folder windows\SYSTEM):
// Below("C:\\WINNT", kF3) is C:\WINNT\inf\vrkhpusb.inf.
inline std::string Below(const std::string& windows, const char* row)
{
    return windows + UnderWindows(row);
}

// The rows each part of the removal on Windows 95/98/Me takes, in the order
// it takes them: the VxD sequence's own files and keys (always tried), the
// shared VxD stack's (tried while no sibling adapter needs them), the WDM
// sequence's.
const std::vector<std::string> kVxdFiles = {kF3, kF4, kF1, kF2};
const std::vector<std::string> kVxdKeys = {kUsbEnum, kUsbModemEnum};
const std::vector<std::string> kSharedFiles = {kF6, kF7, kF8, kF9};
const std::vector<std::string> kSharedKeys = {kMapsys};
const std::vector<std::string> kWdmFiles = {kF4, kF5};
const std::vector<std::string> kWdmKeys = {kUsbEnum, kWdmModemEnum};
// Detection on 95/98/Me: the INF files it looks at once it found an instance
// (F4 in the folder spelt as it has always spelt it), and on 2000/XP the
// product's own INF files it lists after the OEM copies, below C:\WINDOWS.
const std::vector<std::string> kWin9xInfFiles = {kF3, "C:\\WINDOWS\\inf\\other\\vorlekvrkhpusb.inf",
                                                 kF1, kF2};
const std::vector<std::string> kNt5InfFiles = {kF3, kF1};

} // namespace rows
