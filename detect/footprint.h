// Everything the product's driver installation leaves on a machine, in one
// place: registry keys (K), expected value texts (A), files (F on Windows
// 95/98/Me; on Windows 2000 and later NT 5.x the OEM copies N1, N2 and two of
// the F files), the sibling adapters that share the VxD stack, and the text
// that marks an OEM copy of the product's INF. Detection and removal name
// these rows; they repeat none of the texts, and no length is typed.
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

// The device classes whose instances the removal deletes, K1 to K4, by
// index: what a plan's instance item names.
enum ClassRowIndex {
    ROW_K1_USB_CLASS,
    ROW_K2_WDM_CLASS,
    ROW_K3_WDM_MODEM_CLASS,
    ROW_K4_MODEM_CLASS,
    kClassRows
};
extern const char* const ClassRows[kClassRows];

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

// The whole of a text literal, compared from the given character of the
// value: the length is the literal's own.
template <unsigned N> constexpr ExpectedText Expect(const char (&text)[N], unsigned fromChar = 1)
{
    return ExpectedText{text, N - 1, fromChar};
}

extern const ExpectedText& A1_ProductDriverDesc; // DriverDesc under K1: Family[0]
extern const ExpectedText A2_VxdDevice;          // Device under K5
extern const ExpectedText A3_ProductHardwareId;  // MatchingDeviceId under K2 or K3
extern const ExpectedText A4_WdmModemHardwareId; // MatchingDeviceId under K4
extern const ExpectedText A5_VxdPortDriver;      // PortDriver under K4
extern const ExpectedText A6_ModemInf;           // InfPath under K4

// --- Row groups: which parts of the program take a file or key row. Each
// part goes through a table (FileRows, KeyRows) in the table's order and
// takes the rows that carry one of its bits, so a row's groups are written
// once, on its own line, and every part meets the rows in the same order:
// the order the removal sequences delete them in.
enum RowGroup {
    GROUP_WDM = 0x01,       // the WDM sequence deletes it
    GROUP_VXD = 0x02,       // the VxD sequence deletes it, whatever the census says
    GROUP_SHARED = 0x04,    // the shared VxD stack: deleted while no sibling adapter needs it
    GROUP_WIN9X_INF = 0x08, // an INF file detection on 95/98/Me looks at
    GROUP_NT5_INF = 0x10,   // an INF file detection on NT 5.x lists after the OEM copies
};
// The product's own rows on 95/98/Me, those of either removal sequence:
// any of them left is the product still there.
const unsigned kOwnRows = GROUP_WDM | GROUP_VXD;

// --- Files: a directory as the host gives it (W, the Windows directory, or
// S, the system directory), a folder below it, the file's own name. Every
// row is one entry of FileRows, named by its index; counts of rows are
// taken from the table.
enum BaseDir { WINDOWS_DIR, SYSTEM_DIR };
struct FileRow {
    unsigned char base;   // a BaseDir
    unsigned char groups; // RowGroup bits
    const char* folder;   // "" or "\folder"
    const char* name;     // "\name"
};

enum FileRowIndex {
    ROW_F3_USB_INF,
    ROW_F4_USB_INF_COPY,
    ROW_F4_USB_INF_COPY_AS_PROBED,
    ROW_F1_MODEM_INF,
    ROW_F2_MODEM_PNF,
    ROW_F5_MODEM_INF_COPY,
    ROW_F6_SHARED_SERIAL_DRIVER,
    ROW_F7_SHARED_SERIAL_LIBRARY,
    ROW_F8_SHARED_MAPPER_DRIVER,
    ROW_F9_SHARED_PORT_DRIVER,
    kFileRows
};
extern const FileRow FileRows[kFileRows];

extern const char InfDir[]; // "\inf"

// The modem INF, which alone marks an installation whose registry entries
// are gone.
extern const FileRow& F1_ModemInf; // W\inf\mdmvrk2u.inf

// --- Keys the removal deletes whole (K6 to K9), with their groups, in
// KeyRows; the removal names each by its text's address.
struct KeyRow {
    const char* path;
    unsigned char groups; // RowGroup bits
};
enum KeyRowIndex {
    ROW_K6_USB_ENUM,
    ROW_K7_USB_MODEM_ENUM,
    ROW_K8_WDM_MODEM_ENUM,
    ROW_K9_MAPSYS_SERVICE,
    kKeyRows
};
extern const KeyRow KeyRows[kKeyRows];

// --- Files on Windows 2000 and later NT 5.x, printed with I, the INF folder
// (W + InfDir), and n from 0 to 255 printed "%d". The product's own two INF
// files there are F3 (N3) and F1 (N4).
const int kFirstOemInf = 0;
const int kLastOemInf = 255;
extern const char N1_OemInf[]; // "%s\oem%d.inf"
extern const char N2_OemPnf[]; // "%s\oem%d.pnf"

// The text that marks an OEM INF copy as the product's: 13 characters, or
// in a UTF-16 file 26 bytes (each character's code, then a zero byte).
constexpr char SearchPattern[] = "KR420-BDX USB";
const unsigned kSearchPatternChars = sizeof(SearchPattern) - 1;

// --- The adapter family that shares the VxD stack (F6 to F9, K9), as the
// DriverDesc texts under K1, in the order they are tried.
struct FamilyMember {
    ExpectedText driverDesc; // from the first character, over its own length
    unsigned char bit;
};
const int kFamilySize = 5;
extern const FamilyMember Family[kFamilySize]; // [0] is the product itself

// What a failed registry probe leaves in the caller's buffer.
extern const char ProbeDefault[]; // "NO"

} // namespace fp
