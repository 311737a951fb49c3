#include "footprint.h"

namespace fp
{

const char InstanceFormat[] = "%04d";

const char K1_UsbClass[] = "System\\CurrentControlSet\\Services\\Class\\Usb\\%s";
const char K2_WdmClass[] = "System\\CurrentControlSet\\Services\\Class\\Wdm\\%s";
const char K3_WdmModemClass[] = "System\\CurrentControlSet\\Services\\Class\\WDMMODEM\\%s";
const char K4_ModemClass[] = "System\\CurrentControlSet\\Services\\Class\\Modem\\%s";
const char K5_UsbDevice[] = "ENUM\\USB\\VID_0D5A&PID_0213\\%s";
const char K6_UsbEnum[] = "ENUM\\USB\\VID_0D5A&PID_0213";
const char K7_UsbModemEnum[] = "ENUM\\USBMODEM\\VID_0D5A&PID_0213";
const char K8_WdmModemEnum[] = "ENUM\\WDM_MODEM\\VKQ9901";
const char K9_MapsysService[] = "System\\CurrentControlSet\\Services\\mapsys";

const char V_DriverDesc[] = "DriverDesc";
const char V_DeviceKey[] = "DeviceKey";
const char V_Device[] = "Device";
const char V_MatchingDeviceId[] = "MatchingDeviceId";
const char V_PortDriver[] = "PortDriver";
const char V_InfPath[] = "InfPath";

// "QLMB-207..." is tried before "QLMB ...", whose fifth character is a blank.
const FamilyMember Family[kFamilySize] = {
    {Expect("KR420-BDX USB Port Adapter"), 0x01}, {Expect("QLMB-207 USB Port Adapter"), 0x02},
    {Expect("VRK USB Port Adapter"), 0x04},       {Expect("QLMB USB Port Adapter"), 0x08},
    {Expect("ZRD USB Port Adapter"), 0x10},
};

// The first four characters of a K2/K3 MatchingDeviceId are the enumerator
// and its backslash ("USB\"); the first ten of a K4 one are "WDM_MODEM\".
const ExpectedText& A1_ProductDriverDesc = Family[0].driverDesc;
const ExpectedText A2_VxdDevice = Expect("VRKUSB");
const ExpectedText A3_ProductHardwareId = Expect("VID_0D5A&PID_0213", 5);
const ExpectedText A4_WdmModemHardwareId = Expect("VKQ9901", 11);
const ExpectedText A5_VxdPortDriver = Expect("sysfport.vxd");
const ExpectedText A6_ModemInf = Expect("MDMVRK2U.INF");

const char InfDir[] = "\\inf";
const char InfOtherDir[] = "\\inf\\Other";
const char InfOtherDirAsProbed[] = "\\inf\\other";

const FileRow F1_ModemInf = {WINDOWS_DIR, InfDir, "\\mdmvrk2u.inf"};
const FileRow F2_ModemPnf = {WINDOWS_DIR, InfDir, "\\mdmvrk2u.pnf"};
const FileRow F3_UsbInf = {WINDOWS_DIR, InfDir, "\\vrkhpusb.inf"};
const FileRow F4_UsbInfCopy = {WINDOWS_DIR, InfOtherDir, "\\vorlekvrkhpusb.inf"};
const FileRow F5_ModemInfCopy = {WINDOWS_DIR, InfOtherDir, "\\vorlekMdmvrk2u.inf"};
const FileRow F6_SharedSerialDriver = {SYSTEM_DIR, "", "\\sysfser.sys"};
const FileRow F7_SharedSerialLibrary = {SYSTEM_DIR, "", "\\sysfser.dll"};
const FileRow F8_SharedMapperDriver = {SYSTEM_DIR, "", "\\sysfmapr.sys"};
const FileRow F9_SharedPortDriver = {SYSTEM_DIR, "", "\\sysfport.vxd"};

const char N1_OemInf[] = "%s\\oem%d.inf";
const char N2_OemPnf[] = "%s\\oem%d.pnf";

const char ProbeDefault[] = "NO";

} // namespace fp
