// What "はい" does, on the simulated machine: the real detection, removal and
// outcome messages over every kind of host, with the product installed or
// not, and the answers given to the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/uninst_dlg.h"
#include "tests/remove/win9x_machine.h"
#include "tests/sim/sim_machine.h"

namespace
{

using namespace win9x;

// The texts as Shift-JIS bytes, as the ANSI calls must receive them.
const char kCaption[] = // T: "KR420-BDX For USB アンインストーラ"
    "KR420-BDX For USB \x83"
    "A\x83\x93\x83"
    "C\x83\x93\x83X\x83g\x81[\x83\x89";
const char kRemoved[] = // M1: "KR420-BDX for USB が削除されました。"
    "KR420-BDX for USB \x82\xaa\x8d\xed\x8f\x9c\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";
const char kRemovedRestart[] = // M2: M1, then "\r\n システムを再起動してください。"
    "KR420-BDX for USB \x82\xaa\x8d\xed\x8f\x9c\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\r\n \x83V\x83X\x83"
    "e\x83\x80\x82\xf0\x8d\xc4\x8bN\x93\xae\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B";
const char kNotInstalled[] = // M3: "KR420-BDX for USB がインストールされていません。"
    "KR420-BDX for USB \x82\xaa\x83"
    "C\x83\x93\x83X\x83g\x81[\x83\x8b\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";
const char kNotRemoved[] = // M4: "... を削除できませんでした。\r\n 管理者として..."
    "KR420-BDX for USB \x82\xf0\x8d\xed\x8f\x9c\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd\x81"
    "B\r\n \x8a\xc7\x97\x9d\x8e\xd2\x82\xc6\x82\xb5\x82\xc4\x83\x8d\x83O\x83I\x83\x93\x82\xb5\x82"
    "\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"
    "\x81"
    "B";

const DWORD kWin98 = 0xC0000A04;
const DWORD kWin2000 = 0x08930005;
const DWORD kNt4 = 0x05650004;

const std::string kRestart = "RequestRestart -> 1";

// --- Windows 98 machines.

void Win98VxdInstall(sim::Machine& m)
{
    SeedBystanders(m);
    SeedVxdInstall(m);
}

void Win98WdmInstall(sim::Machine& m)
{
    SeedBystanders(m);
    SeedWdmInstall(m);
}

// Registry traces gone, the modem INF left behind: found through F1 and
// removed as the VxD flavour.
void Win98OnlyModemInf(sim::Machine& m)
{
    SeedBystanders(m);
    m.AddFile(kF1, "[Version]\r\n");
}

// A USB class instance naming the product but without DeviceKey (0x02),
// with the enumerated device beneath K6.
void Win98NoDeviceKeyWithK6(sim::Machine& m)
{
    SeedBystanders(m);
    m.SetString(Instance(kUsbClass, "0000"), "DriverDesc", kProductDesc);
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&1", "Device", "VRKUSB.SYS");
    m.AddKey(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&2\\LogConfig");
    m.AddFile(kF3, "[Version]\r\n");
}

// The same with a matching WDM class instance as well (0x03).
void Win98NoDeviceKeyAndWdmWithK6(sim::Machine& m)
{
    Win98NoDeviceKeyWithK6(m);
    m.SetString(Instance(kWdmClass, "0002"), "MatchingDeviceId", kHardwareId);
}

void Win98NoDeviceKeyWithoutK6(sim::Machine& m)
{
    SeedBystanders(m);
    m.SetString(Instance(kUsbClass, "0000"), "DriverDesc", kProductDesc);
    m.AddFile(kF3, "[Version]\r\n");
}

void Win98Clean(sim::Machine& m)
{
    SeedBystanders(m);
}

// Nothing that detection recognises, but the enumerated device is left.
void Win98OnlyK6(sim::Machine& m)
{
    SeedBystanders(m);
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&1", "Device", "VRKUSB.SYS");
}

// K6 is there, but a key below it may not be deleted: the deletion does not
// return 0, so the product counts as not installed.
void Win98K6Denied(sim::Machine& m)
{
    Win98OnlyK6(m);
    m.DenyKey(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&1");
}

// Only F1 is on the machine: each other step of the VxD removal finds
// nothing.
Seq VxdRemovalOfOnlyF1()
{
    Seq s = Join({SharedStackRemoval(false), VxdFileAndEnumRemoval(false)});
    std::replace(s.begin(), s.end(), Del(kF1, false), Del(kF1));
    return s;
}

Seq Plus(Seq s, const std::string& line)
{
    s.push_back(line);
    return s;
}

// --- Windows 2000 machines: W is C:\WINNT.

const char kOem4Inf[] = "C:\\WINNT\\inf\\oem4.inf";
const char kOem4Pnf[] = "C:\\WINNT\\inf\\oem4.pnf";
const char kOem5Inf[] = "C:\\WINNT\\inf\\oem5.inf";
const char kOem7Inf[] = "C:\\WINNT\\inf\\oem7.inf";
const char kOem7Pnf[] = "C:\\WINNT\\inf\\oem7.pnf";
const char kNtModemInf[] = "C:\\WINNT\\inf\\mdmvrk2u.inf";

std::string Utf16(const std::string& ascii)
{
    std::string r = "\xff\xfe";
    for (char c : ascii) {
        r += c;
        r += '\0';
    }
    return r;
}

// Two OEM copies of the product's INFs (oem4 in ANSI with its .pnf, oem7 in
// UTF-16 whose .pnf the system never made), another maker's oem5, and the
// modem INF.
void Win2000OemInstall(sim::Machine& m)
{
    m.version = kWin2000;
    m.windowsDir = "C:\\WINNT";
    m.systemDir = "C:\\WINNT\\system32";
    m.AddFile(kOem4Inf, "[Version]\r\nSignature=\"$Windows NT$\"\r\n[Strings]\r\n"
                        "DevDesc=\"KR420-BDX USB Port Adapter\"\r\n");
    m.AddFile(kOem4Pnf, "PNF");
    m.AddFile(kOem5Inf, "[Strings]\r\nDevDesc=\"Generic USB Modem\"\r\n");
    m.AddFile("C:\\WINNT\\inf\\oem5.pnf", "PNF");
    m.AddFile(kOem7Inf, Utf16("[Strings]\r\nModemDesc=\"KR420-BDX USB Modem\"\r\n"));
    m.AddFile(kNtModemInf, "[Version]\r\n");
}

Seq Win2000Deletions(bool oem4Deleted = true, bool modemInfDeleted = true)
{
    return {
        Del(kOem4Inf, oem4Deleted),        Del(kOem4Pnf), Del(kOem7Inf), Del(kOem7Pnf, false),
        Del(kNtModemInf, modemInfDeleted),
    };
}

void Win2000ReadOnlyOemCopy(sim::Machine& m)
{
    Win2000OemInstall(m);
    m.FindFile(kOem4Inf)->readOnly = true;
}

void Win2000ModemInfHeldOpen(sim::Machine& m)
{
    Win2000OemInstall(m);
    m.FindFile(kNtModemInf)->heldOpen = true;
}

void Win2000Clean(sim::Machine& m)
{
    m.version = kWin2000;
    m.windowsDir = "C:\\WINNT";
    m.AddFile(kOem5Inf, "[Strings]\r\nDevDesc=\"Generic USB Modem\"\r\n");
}

// Windows 95/98/Me traces on an NT 5.x machine (a migrated registry): the
// registry is not looked at there, and K6 is never deleted.
void Win2000WithWin9xTraces(sim::Machine& m)
{
    Win2000Clean(m);
    SeedVxdInstall(m);
}

// --- Hosts of kind OS_OTHER with the product's traces on them.

void Nt4WithEverything(sim::Machine& m)
{
    m.version = kNt4;
    SeedVxdInstall(m);
    SeedWdmInstall(m);
    m.AddFile("C:\\WINDOWS\\inf\\oem4.inf", "KR420-BDX USB Port Adapter\r\n");
    m.AddFile("C:\\WINDOWS\\inf\\vrkhpusb.inf", "KR420-BDX USB Port Adapter\r\n");
}

struct FlowCase {
    const char* name;
    int osKind;
    void (*seed)(sim::Machine&);
    std::vector<int> answers; // to the boxes, in order
    Seq writes;               // every deletion and the restart, in order
    const char* text;         // the one box; nullptr when none is shown
    UINT style;
    bool closedBefore; // WM_CLOSE had hidden the dialog before the box
};

const std::vector<FlowCase>& Cases()
{
    static const std::vector<FlowCase> cases = {
        // Windows 95/98/Me, installed: removal, the dialog goes, M2; the
        // restart only after OK.
        {"Win98 VxD install, OK",
         OS_WIN9X,
         Win98VxdInstall,
         {IDOK},
         Plus(VxdRemoval(), kRestart),
         kRemovedRestart,
         0x31,
         true},
        {"Win98 VxD install, Cancel",
         OS_WIN9X,
         Win98VxdInstall,
         {IDCANCEL},
         VxdRemoval(),
         kRemovedRestart,
         0x31,
         true},
        {"Win98 WDM install, OK",
         OS_WIN9X,
         Win98WdmInstall,
         {IDOK},
         Plus(WdmRemoval(), kRestart),
         kRemovedRestart,
         0x31,
         true},
        {"Win98 WDM install, Cancel",
         OS_WIN9X,
         Win98WdmInstall,
         {IDCANCEL},
         WdmRemoval(),
         kRemovedRestart,
         0x31,
         true},
        {"Win98 only the modem INF left (0x11, VxD)",
         OS_WIN9X,
         Win98OnlyModemInf,
         {IDOK},
         Plus(VxdRemovalOfOnlyF1(), kRestart),
         kRemovedRestart,
         0x31,
         true},
        // Not installed on Windows 95/98/Me: the outcome rests on deleting K6.
        {"Win98 verdict 0x02 with K6, OK",
         OS_WIN9X,
         Win98NoDeviceKeyWithK6,
         {IDOK},
         {Tree(kUsbEnum), kRestart},
         kRemovedRestart,
         0x31,
         true},
        {"Win98 verdict 0x03 with K6, Cancel",
         OS_WIN9X,
         Win98NoDeviceKeyAndWdmWithK6,
         {IDCANCEL},
         {Tree(kUsbEnum)},
         kRemovedRestart,
         0x31,
         true},
        {"Win98 verdict 0x02 without K6",
         OS_WIN9X,
         Win98NoDeviceKeyWithoutK6,
         {},
         {Tree(kUsbEnum, ERROR_FILE_NOT_FOUND)},
         kNotInstalled,
         0,
         false},
        {"Win98 verdict 0 without K6",
         OS_WIN9X,
         Win98Clean,
         {},
         {Tree(kUsbEnum, ERROR_FILE_NOT_FOUND)},
         kNotInstalled,
         0,
         false},
        {"Win98 verdict 0 with K6 left, OK",
         OS_WIN9X,
         Win98OnlyK6,
         {IDOK},
         {Tree(kUsbEnum), kRestart},
         kRemovedRestart,
         0x31,
         true},
        {"Win98 verdict 0 with K6 left, Cancel",
         OS_WIN9X,
         Win98OnlyK6,
         {IDCANCEL},
         {Tree(kUsbEnum)},
         kRemovedRestart,
         0x31,
         true},
        {"Win98 verdict 0, K6 cannot be deleted",
         OS_WIN9X,
         Win98K6Denied,
         {},
         {Tree(kUsbEnum, ERROR_ACCESS_DENIED)},
         kNotInstalled,
         0,
         false},
        // Windows 2000/XP: the removal list in slot order, then M1 or M4.
        {"Win2000 OEM install: M1 although oem7.pnf never existed",
         OS_NT5,
         Win2000OemInstall,
         {},
         Win2000Deletions(),
         kRemoved,
         0x30,
         true},
        {"Win2000 read-only OEM copy: M4",
         OS_NT5,
         Win2000ReadOnlyOemCopy,
         {},
         Win2000Deletions(false, true),
         kNotRemoved,
         0x10,
         true},
        {"Win2000 modem INF held open: M4",
         OS_NT5,
         Win2000ModemInfHeldOpen,
         {},
         Win2000Deletions(true, false),
         kNotRemoved,
         0x10,
         true},
        {"Win2000 not installed", OS_NT5, Win2000Clean, {}, {}, kNotInstalled, 0, false},
        {"Win2000 with 95/98/Me registry traces",
         OS_NT5,
         Win2000WithWin9xTraces,
         {},
         {},
         kNotInstalled,
         0,
         false},
        // Any other Windows: the dialog closes, nothing is read or shown.
        {"NT 4.0 with every trace", OS_OTHER, Nt4WithEverything, {}, {}, nullptr, 0, false},
        {"NT 4.0 clean", OS_OTHER, Win98Clean, {}, {}, nullptr, 0, false},
    };
    return cases;
}

TEST(OnOK, EveryHostInstalledOrNot)
{
    for (const FlowCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        sim::Scope scope(m);
        c.seed(m);
        m.boxAnswers.assign(c.answers.begin(), c.answers.end());
        const std::vector<std::string> filesBefore = m.Files();
        const std::vector<std::string> keysBefore = m.Keys();

        CUninstallDlg dlg;
        dlg.m_nOsKind = c.osKind;
        dlg.m_bWdmInstall = TRUE; // stale: the flow resets it before detection
        dlg.OnOK();

        EXPECT_EQ(c.writes, m.Writes());
        if (c.text == nullptr) {
            EXPECT_TRUE(m.boxes.empty());
        } else {
            ASSERT_EQ(1u, m.boxes.size());
            EXPECT_EQ(std::string(c.text), m.boxes[0].text);
            EXPECT_EQ(std::string(kCaption), m.boxes[0].caption);
            EXPECT_EQ(c.style, m.boxes[0].style);
            EXPECT_EQ(c.closedBefore, m.boxes[0].dialogClosedBefore);
        }
        EXPECT_EQ(c.closedBefore, m.dialogClosed) << "WM_CLOSE only before M1, M2 or M4";
        EXPECT_TRUE(m.boxAnswers.empty()) << "every scripted answer was asked for";
        EXPECT_EQ(IDOK, dlg.GetEndResult()) << "every path ends the dialog";
        EXPECT_EQ(0, m.OpenKeyHandles());
        EXPECT_EQ(0, m.OpenFileHandles());
        EXPECT_EQ(0u, m.bytesAllocated);
        if (c.writes.empty()) {
            EXPECT_EQ(filesBefore, m.Files());
            EXPECT_EQ(keysBefore, m.Keys());
        }
        if (c.osKind == OS_OTHER) {
            EXPECT_TRUE(m.ops.empty()) << "nothing is even read";
            EXPECT_FALSE(dlg.m_bWdmInstall);
        }
    }
}

// Presses はい on a fresh dialog over the current machine, on a host of the
// given kind.
void PressYes(int osKind)
{
    CUninstallDlg dlg;
    dlg.m_nOsKind = osKind;
    dlg.OnOK();
}

// The restart is asked for after the box was answered, never before it.
TEST(OnOK, RestartFollowsTheAnswer)
{
    sim::Machine m;
    sim::Scope scope(m);
    Win98VxdInstall(m);
    PressYes(OS_WIN9X);
    const Seq tail = m.Calls({"CloseDialog", "MessageBox", "RequestRestart"});
    ASSERT_EQ(3u, tail.size());
    EXPECT_EQ(0u, tail[0].find("CloseDialog"));
    EXPECT_EQ(0u, tail[1].find("MessageBox"));
    EXPECT_EQ(0u, tail[2].find("RequestRestart"));
    EXPECT_EQ("RequestRestart", m.ops.back().call) << "nothing runs after the restart request";
}

// On Windows 2000/XP the outcome is decided after every deletion was tried,
// by looking at each listed path again.
TEST(OnOK, Nt5OutcomeIsDecidedAfterAllDeletions)
{
    sim::Machine m;
    sim::Scope scope(m);
    Win2000ReadOnlyOemCopy(m);
    PressYes(OS_NT5);
    size_t lastDelete = 0, recheck = 0, close = 0;
    for (size_t i = 0; i < m.ops.size(); ++i) {
        const sim::Op& op = m.ops[i];
        if (op.call == "DeleteFile")
            lastDelete = i;
        else if (op.call == "FileExists" && op.path == kOem4Inf)
            recheck = i; // the last look at it
        else if (op.call == "CloseDialog")
            close = i;
    }
    EXPECT_GT(recheck, lastDelete) << "the read-only copy is looked at after the last deletion";
    EXPECT_GT(close, recheck);
    EXPECT_TRUE(m.FileExists(kOem4Inf));
    EXPECT_FALSE(m.FileExists(kOem4Pnf)) << "the failure did not stop the list";
}

TEST(IsInstalledVerdict, OnlyFoundAndInfBitsCount)
{
    const struct {
        DetectionVerdict v;
        BOOL installed;
    } cases[] = {
        {0x00, FALSE}, {0x01, TRUE},  {0x10, TRUE},  {0x11, TRUE},  {0x02, FALSE},
        {0x03, FALSE}, {0x12, FALSE}, {0x13, FALSE}, {0x20, FALSE}, {0x21, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.installed, CUninstallDlg::IsInstalledVerdict(c.v)) << std::hex << c.v;
}

} // namespace
