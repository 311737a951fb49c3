// Windows 98 machines with the product installed, as its installer and the
// system leave them, for the removal and flow tests.
#pragma once

#include <string>

#include "tests/sim/sim_machine.h"

namespace win9x
{

// Registry rows as the tests spell them (the program's own rows live in the
// catalogue; the tests write them out so that a wrong row shows).
const char kUsbClass[] = "System\\CurrentControlSet\\Services\\Class\\Usb\\";
const char kWdmClass[] = "System\\CurrentControlSet\\Services\\Class\\Wdm\\";
const char kWdmModemClass[] = "System\\CurrentControlSet\\Services\\Class\\WDMMODEM\\";
const char kModemClass[] = "System\\CurrentControlSet\\Services\\Class\\Modem\\";
const char kUsbEnum[] = "ENUM\\USB\\VID_0D5A&PID_0213";
const char kUsbModemEnum[] = "ENUM\\USBMODEM\\VID_0D5A&PID_0213";
const char kWdmModemEnum[] = "ENUM\\WDM_MODEM\\VKQ9901";
const char kMapsys[] = "System\\CurrentControlSet\\Services\\mapsys";

const char kProductDesc[] = "KR420-BDX USB Port Adapter";

// Files as the program builds them from C:\WINDOWS and C:\WINDOWS\SYSTEM.
const char kF1[] = "C:\\WINDOWS\\inf\\mdmvrk2u.inf";
const char kF2[] = "C:\\WINDOWS\\inf\\mdmvrk2u.pnf";
const char kF3[] = "C:\\WINDOWS\\inf\\vrkhpusb.inf";
const char kF4[] = "C:\\WINDOWS\\inf\\Other\\vorlekvrkhpusb.inf";
const char kF5[] = "C:\\WINDOWS\\inf\\Other\\vorlekMdmvrk2u.inf";
const char kF6[] = "C:\\WINDOWS\\SYSTEM\\sysfser.sys";
const char kF7[] = "C:\\WINDOWS\\SYSTEM\\sysfser.dll";
const char kF8[] = "C:\\WINDOWS\\SYSTEM\\sysfmapr.sys";
const char kF9[] = "C:\\WINDOWS\\SYSTEM\\sysfport.vxd";

inline std::string Instance(const char* cls, const char* number)
{
    return std::string(cls) + number;
}

// Lines of the simulated machine's record of writes, as Machine::Writes
// renders them.
inline std::string Del(const std::string& file, bool deleted = true)
{
    return "DeleteFile " + file + (deleted ? " -> 1" : " -> 0");
}

inline std::string Tree(const std::string& key, long rc = 0)
{
    return "RegDeleteTree " + key + " -> " + std::to_string(rc);
}

// Devices of other makers that share the classes: nothing of them may go.
inline void SeedBystanders(sim::Machine& m)
{
    m.SetString(Instance(kUsbClass, "0001"), "DriverDesc", "Generic USB Hub");
    m.SetString(Instance(kWdmClass, "0003"), "MatchingDeviceId", "USB\\VID_046D&PID_C52B");
    m.SetString(Instance(kModemClass, "0005"), "PortDriver", "serialui.vxd");
    m.SetString(Instance(kModemClass, "0005"), "InfPath", "MDMGEN.INF");
    m.SetString(Instance(kModemClass, "0005"), "MatchingDeviceId", "MDMGEN288");
    m.AddKey("ENUM\\USB\\VID_046D&PID_C52B\\0000");
    m.AddFile("C:\\WINDOWS\\inf\\mdmgen.inf", "[Version]\r\n");
    m.AddFile("C:\\WINDOWS\\SYSTEM\\serialui.vxd", "MZ");
}

// The shared VxD stack: files F6 to F9 and the service key K9.
inline void SeedSharedStack(sim::Machine& m)
{
    m.AddFile(kF6, "MZ");
    m.AddFile(kF7, "MZ");
    m.AddFile(kF8, "MZ");
    m.AddFile(kF9, "MZ");
    m.SetString(kMapsys, "ImagePath", "sysfmapr.sys");
    m.AddKey(std::string(kMapsys) + "\\Enum");
}

// The product with the VxD port-driver stack: a USB class instance that
// detection follows through DeviceKey to a Device of "VRKUSB...", the
// enumerated USB device and modem with instances beneath them (names of
// equal length, as the system makes them), the modem class instance, and the
// INF files F1 to F4.
inline void SeedVxdInstall(sim::Machine& m)
{
    m.SetString(Instance(kUsbClass, "0000"), "DriverDesc", kProductDesc);
    m.SetString(Instance(kUsbClass, "0000"), "DeviceKey", "5&1A2B3C4D&0&1");
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&1", "Device", "VRKUSB.SYS");
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&2", "Device", "VRKUSB.SYS");
    m.AddKey(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&3\\LogConfig");
    m.SetString(std::string(kUsbModemEnum) + "\\5&1A2B3C4D&0&1&0", "Driver", "Modem\\0000");
    m.SetString(std::string(kUsbModemEnum) + "\\5&1A2B3C4D&0&2&0", "Driver", "Modem\\0000");
    m.SetString(Instance(kModemClass, "0000"), "PortDriver", "sysfport.vxd");
    m.SetString(Instance(kModemClass, "0000"), "InfPath", "MDMVRK2U.INF");
    m.SetString(Instance(kModemClass, "0000"), "DriverDesc", "KR420-BDX USB Modem");
    m.AddFile(kF1, "[Version]\r\n");
    m.AddFile(kF2, "PNF");
    m.AddFile(kF3, "[Version]\r\n");
    m.AddFile(kF4, "[Version]\r\n");
    SeedSharedStack(m);
}

// The product with the WDM modem driver: instances in the WDM and WDM modem
// classes that name its hardware id, the WDM modem's modem class instance,
// the enumerated USB device and WDM modem, and the system's INF copies F4
// and F5.
inline void SeedWdmInstall(sim::Machine& m)
{
    m.SetString(Instance(kWdmClass, "0002"), "MatchingDeviceId", "USB\\VID_0D5A&PID_0213");
    m.SetString(Instance(kWdmModemClass, "0000"), "MatchingDeviceId", "USB\\VID_0D5A&PID_0213");
    m.SetString(Instance(kModemClass, "0002"), "MatchingDeviceId", "WDM_MODEM\\VKQ9901");
    m.SetString(Instance(kModemClass, "0002"), "PortDriver", "wdmmdmld.vxd");
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&1", "Driver", "Wdm\\0002");
    m.SetString(std::string(kWdmModemEnum) + "\\5&1A2B3C4D&0&1", "Driver", "Modem\\0002");
    m.AddFile(kF4, "[Version]\r\n");
    m.AddFile(kF5, "[Version]\r\n");
}

} // namespace win9x
