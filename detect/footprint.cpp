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

const char* const ClassRows[] = {K1_UsbClass, K2_WdmClass, K3_WdmModemClass, K4_ModemClass};
static_assert(sizeof(ClassRows) / sizeof(ClassRows[0]) == kClassRows, "one entry per class row");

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

// Declared with kFileRows entries: a row more or less here does not compile.
// In the order the sequences delete them: the VxD sequence F3, F4, F1, F2,
// the WDM sequence F4 and F5, the shared stack F6 to F9.
const FileRow FileRows[] = {
    {WINDOWS_DIR, GROUP_VXD | GROUP_WIN9X_INF | GROUP_NT5_INF, InfDir, "\\vrkhpusb.inf"},
    {WINDOWS_DIR, GROUP_VXD | GROUP_WDM, "\\inf\\Other", "\\vorlekvrkhpusb.inf"},
    {WINDOWS_DIR, GROUP_WIN9X_INF, "\\inf\\other", "\\vorlekvrkhpusb.inf"},
    {WINDOWS_DIR, GROUP_VXD | GROUP_WIN9X_INF | GROUP_NT5_INF, InfDir, "\\mdmvrk2u.inf"},
    {WINDOWS_DIR, GROUP_VXD | GROUP_WIN9X_INF, InfDir, "\\mdmvrk2u.pnf"},
    {WINDOWS_DIR, GROUP_WDM, "\\inf\\Other", "\\vorlekMdmvrk2u.inf"},
    {SYSTEM_DIR, GROUP_SHARED, "", "\\sysfser.sys"},
    {SYSTEM_DIR, GROUP_SHARED, "", "\\sysfser.dll"},
    {SYSTEM_DIR, GROUP_SHARED, "", "\\sysfmapr.sys"},
    {SYSTEM_DIR, GROUP_SHARED, "", "\\sysfport.vxd"},
};
static_assert(sizeof(FileRows) / sizeof(FileRows[0]) == kFileRows, "one entry per file row");

const FileRow& F1_ModemInf = FileRows[ROW_F1_MODEM_INF];

// The enumerators K6 and K7 (VxD), K6 and K8 (WDM), then the shared
// stack's service.
const KeyRow KeyRows[] = {
    {K6_UsbEnum, GROUP_VXD | GROUP_WDM},
    {K7_UsbModemEnum, GROUP_VXD},
    {K8_WdmModemEnum, GROUP_WDM},
    {K9_MapsysService, GROUP_SHARED},
};
static_assert(sizeof(KeyRows) / sizeof(KeyRows[0]) == kKeyRows, "one entry per key row");

const char N1_OemInf[] = "%s\\oem%d.inf";
const char N2_OemPnf[] = "%s\\oem%d.pnf";

const char ProbeDefault[] = "NO";

} // namespace fp
