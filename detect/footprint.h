// Everything the product's driver installation leaves on a machine, in one
// place: registry keys (K), expected value texts (A), files (F on Windows
// 95/98/Me, N on Windows 2000 and later NT 5.x), the sibling adapters that
// share the VxD stack, and the text that marks an OEM copy of the product's
// INF. Detection and removal name these rows; they repeat none of the texts.
#pragma once

namespace fp
{

// Every class scan covers the instance numbers 0 to 255, printed "%04d".
const int kFirstInstance = 0;
const int kLastInstance = 255;
extern const char InstanceFormat[]; // "%04d"

// --- Registry keys under HKEY_LOCAL_MACHINE ("%s": the instance text, or a
// DeviceKey value in K5).
extern const char K1_UsbClass[];      // instance keys of the USB device class
extern const char K2_WdmClass[];      // instance keys of the WDM class
extern const char K3_WdmModemClass[]; // instance keys of the WDM modem class
extern const char K4_ModemClass[];    // instance keys of the modem class
extern const char K5_UsbDevice[];     // one enumerated instance of the product's USB device
extern const char K6_UsbEnum[];       // all enumerated instances of the product's USB device
extern const char K7_UsbModemEnum[];  // the modem the VxD stack enumerates
extern const char K8_WdmModemEnum[];  // the modem the WDM driver enumerates
extern const char K9_MapsysService[]; // a service key of the shared VxD stack

// --- Value names.
extern const char V_DriverDesc[];
extern const char V_DeviceKey[];
extern const char V_Device[];
extern const char V_MatchingDeviceId[];
extern const char V_PortDriver[];
extern const char V_InfPath[];

// A value matches when, from character fromChar on (1 is the first), its
// first chars characters equal text under the A-Z-folding comparison.
struct ExpectedText {
    const char* text;
    unsigned chars;
    unsigned fromChar;
};

extern const ExpectedText A1_ProductDriverDesc;  // DriverDesc under K1
extern const ExpectedText A2_VxdDevice;          // Device under K5
extern const ExpectedText A3_ProductHardwareId;  // MatchingDeviceId under K2 or K3
extern const ExpectedText A4_WdmModemHardwareId; // MatchingDeviceId under K4
extern const ExpectedText A5_VxdPortDriver;      // PortDriver under K4
extern const ExpectedText A6_ModemInf;           // InfPath under K4

// --- Files on Windows 95/98/Me: W (Windows directory) or S (system
// directory) followed directly by the text.
extern const char F1_ModemInf[];            // W + "\inf\mdmvrk2u.inf"
extern const char F2_ModemPnf[];            // W + "\inf\mdmvrk2u.pnf"
extern const char F3_UsbInf[];              // W + "\inf\vrkhpusb.inf"
extern const char F4_UsbInfCopy[];          // W + "\inf\Other\vorlekvrkhpusb.inf"
extern const char F5_ModemInfCopy[];        // W + "\inf\Other\vorlekMdmvrk2u.inf"
extern const char F6_SharedSerialDriver[];  // S + "\sysfser.sys"
extern const char F7_SharedSerialLibrary[]; // S + "\sysfser.dll"
extern const char F8_SharedMapperDriver[];  // S + "\sysfmapr.sys"
extern const char F9_SharedPortDriver[];    // S + "\sysfport.vxd"

// Detection on Windows 95/98/Me builds F1 to F4 in two pieces: a folder
// below W, then the file's own name.
extern const char InfDir[];            // "\inf"
extern const char InfOtherDir[];       // "\inf\other"
extern const char F1_ModemInfName[];   // "\mdmvrk2u.inf"
extern const char F2_ModemPnfName[];   // "\mdmvrk2u.pnf"
extern const char F3_UsbInfName[];     // "\vrkhpusb.inf"
extern const char F4_UsbInfCopyName[]; // "\vorlekvrkhpusb.inf"

// --- Files on Windows 2000 and later NT 5.x. I is "%s\inf" printed with W;
// n runs from 0 to 255, printed "%d".
const int kFirstOemInf = 0;
const int kLastOemInf = 255;
extern const char I_InfDirFormat[]; // "%s\inf"
extern const char N1_OemInf[];      // "%s\oem%d.inf"
extern const char N2_OemPnf[];      // "%s\oem%d.pnf"
extern const char N3_UsbInf[];      // "%s\vrkhpusb.inf"
extern const char N4_ModemInf[];    // "%s\mdmvrk2u.inf"

// The text that marks an OEM INF copy as the product's: 13 characters, or
// in a UTF-16 file 26 bytes (each character's code, then a zero byte).
extern const char SearchPattern[]; // "KR420-BDX USB"
const unsigned kSearchPatternChars = 13;

// --- The adapter family that shares the VxD stack (F6 to F9, K9), as the
// DriverDesc texts under K1, in the order they are tried.
struct FamilyMember {
    ExpectedText driverDesc; // from the first character, over its own length
    unsigned char bit;
};
const int kFamilySize = 5;
extern const FamilyMember Family[kFamilySize]; // [0] is the product itself
const unsigned char kProductFamilyBit = 0x01;

// What a failed registry probe leaves in the caller's buffer.
extern const char ProbeDefault[]; // "NO"

} // namespace fp
