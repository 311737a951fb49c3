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

// The first four characters of a K2/K3 MatchingDeviceId are the enumerator
// and its backslash ("USB\"); the first ten of a K4 one are "WDM_MODEM\".
const ExpectedText A1_ProductDriverDesc = {"KR420-BDX USB Port Adapter", 26, 1};
const ExpectedText A2_VxdDevice = {"VRKUSB", 6, 1};
const ExpectedText A3_ProductHardwareId = {"VID_0D5A&PID_0213", 17, 5};
const ExpectedText A4_WdmModemHardwareId = {"VKQ9901", 7, 11};
const ExpectedText A5_VxdPortDriver = {"sysfport.vxd", 12, 1};
const ExpectedText A6_ModemInf = {"MDMVRK2U.INF", 12, 1};

const char F1_ModemInf[] = "\\inf\\mdmvrk2u.inf";
const char F2_ModemPnf[] = "\\inf\\mdmvrk2u.pnf";
const char F3_UsbInf[] = "\\inf\\vrkhpusb.inf";
const char F4_UsbInfCopy[] = "\\inf\\Other\\vorlekvrkhpusb.inf";
const char F5_ModemInfCopy[] = "\\inf\\Other\\vorlekMdmvrk2u.inf";
const char F6_SharedSerialDriver[] = "\\sysfser.sys";
const char F7_SharedSerialLibrary[] = "\\sysfser.dll";
const char F8_SharedMapperDriver[] = "\\sysfmapr.sys";
const char F9_SharedPortDriver[] = "\\sysfport.vxd";

const char InfDir[] = "\\inf";
const char InfOtherDir[] = "\\inf\\other";
const char F1_ModemInfName[] = "\\mdmvrk2u.inf";
const char F2_ModemPnfName[] = "\\mdmvrk2u.pnf";
const char F3_UsbInfName[] = "\\vrkhpusb.inf";
const char F4_UsbInfCopyName[] = "\\vorlekvrkhpusb.inf";

const char I_InfDirFormat[] = "%s\\inf";
const char N1_OemInf[] = "%s\\oem%d.inf";
const char N2_OemPnf[] = "%s\\oem%d.pnf";
const char N3_UsbInf[] = "%s\\vrkhpusb.inf";
const char N4_ModemInf[] = "%s\\mdmvrk2u.inf";

const char SearchPattern[] = "KR420-BDX USB";

// "QLMB-207..." is tried before "QLMB ...", whose fifth character is a blank.
const FamilyMember Family[kFamilySize] = {
    {{"KR420-BDX USB Port Adapter", 26, 1}, 0x01}, {{"QLMB-207 USB Port Adapter", 25, 1}, 0x02},
    {{"VRK USB Port Adapter", 20, 1}, 0x04},       {{"QLMB USB Port Adapter", 21, 1}, 0x08},
    {{"ZRD USB Port Adapter", 20, 1}, 0x10},
};

const char ProbeDefault[] = "NO";

} // namespace fp
