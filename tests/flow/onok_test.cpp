// What "はい" does, on the simulated machine: the real detection, removal and
// outcome messages over every kind of host, with the product installed or
// not, and the answers given to the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/uninst_dlg.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/class_listing.h"
#include "tests/support/box_texts.h"
#include "tests/support/press.h"
#include "tests/support/removal_list.h"
#include "tests/support/text.h"
#include "tests/support/win2000_machine.h"
#include "tests/support/win9x_machine.h"

namespace
{

using namespace win9x;

// The texts as Shift-JIS bytes, as the ANSI calls must receive them.
const std::string kCaption = sjis::kCaption;
const std::string kRemoved = sjis::kRemoved;
const std::string kRemovedRestart = sjis::kRemovedRestart;
const std::string kNotInstalled = sjis::kNotInstalled;
using sjis::NotRemoved;
using sjis::PartlyRemoved;

using winver::kNt4;

const std::string kRestart = "RequestRestart [EWX_REBOOT] -> 1";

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
    m.SetString(Instance(kUsbClass, 0), "DriverDesc", kProductDesc);
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&1", "Device", "VRKUSB.SYS");
    m.AddKey(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&2\\LogConfig");
    m.AddFile(kF3, "[Version]\r\n");
}

// The same with a matching WDM class instance as well (0x03).
void Win98NoDeviceKeyAndWdmWithK6(sim::Machine& m)
{
    Win98NoDeviceKeyWithK6(m);
    m.SetString(Instance(kWdmClass, 2), "MatchingDeviceId", kHardwareId);
}

void Win98NoDeviceKeyWithoutK6(sim::Machine& m)
{
    SeedBystanders(m);
    m.SetString(Instance(kUsbClass, 0), "DriverDesc", kProductDesc);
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

// K6 is there, but a key below it may not be deleted.
void Win98K6Denied(sim::Machine& m)
{
    Win98OnlyK6(m);
    m.DenyKey(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&1");
}

// What both sequences record on a machine where, of the product, at most K6
// (rc) and the files the VxD sequence names (with filesThere) are left:
// detection saw neither flavour, so the WDM sequence goes first.
Seq RemovalOfRemnants(long k6, bool filesThere = false)
{
    return Join({{Del(kF4, false), Del(kF5, false), Tree(kUsbEnum, k6),
                  Tree(kWdmModemEnum, ERROR_FILE_NOT_FOUND)},
                 VxdSequenceAfterWdm(filesThere)});
}

// What is left is named by the path the program used; keys below
// HKEY_LOCAL_MACHINE.
const std::string kHklmUsbEnum = std::string("HKEY_LOCAL_MACHINE\\") + kUsbEnum;
const std::string kHklmMapsys = std::string("HKEY_LOCAL_MACHINE\\") + kMapsys;

void Win98VxdReadOnlyUsbInf(sim::Machine& m)
{
    Win98VxdInstall(m);
    m.FindFile(kF3)->readOnly = true;
}

// Read-only and held open by a running program: clearing the attribute does
// not make it deletable, and it is read-only again afterwards.
void Win98VxdReadOnlyUsbInfHeld(sim::Machine& m)
{
    Win98VxdReadOnlyUsbInf(m);
    m.FindFile(kF3)->heldOpen = true;
}

// A running program holds the shared library open with no sharing.
void Win98VxdLibraryHeldOpen(sim::Machine& m)
{
    Win98VxdInstall(m);
    m.FindFile(kF7)->heldOpen = true;
}

void Win98VxdK6Denied(sim::Machine& m)
{
    Win98VxdInstall(m);
    m.DenyKey(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&3\\LogConfig");
}

// Every file of the VxD install held open, and a key below K9 and below K7
// that may not be deleted.
void Win98VxdTenLeft(sim::Machine& m)
{
    Win98VxdInstall(m);
    for (const char* f : {kF1, kF2, kF3, kF4, kF6, kF7, kF8, kF9})
        m.FindFile(f)->heldOpen = true;
    m.DenyKey(std::string(kMapsys) + "\\Enum");
    m.DenyKey(std::string(kUsbModemEnum) + "\\5&1A2B3C4D&0&1&0");
}

Seq TenLeftRemoval()
{
    Seq s = Join({SharedStackRemoval(), VxdFileAndEnumRemoval(), VxdInstanceRemoval(),
                  WdmSequenceAfterVxd()});
    for (const char* f : {kF1, kF2, kF3, kF4, kF6, kF7, kF8, kF9})
        s = Replace(s, Del(f), Del(f, false));
    s = Replace(s, Tree(kMapsys), Tree(kMapsys, ERROR_ACCESS_DENIED));
    return Replace(s, Tree(kUsbModemEnum), Tree(kUsbModemEnum, ERROR_ACCESS_DENIED));
}

// Both driver disks tried: the VxD stack and the WDM driver side by side.
void Win98BothFlavours(sim::Machine& m)
{
    SeedBystanders(m);
    SeedVxdInstall(m);
    SeedWdmInstall(m);
}

void Win98BothFlavoursHeldCopy(sim::Machine& m)
{
    Win98BothFlavours(m);
    m.FindFile(kF4)->heldOpen = true;
}

// The WDM sequence tries F4 and K6 before the VxD sequence comes to them,
// which then passes them by.
Seq BothFlavoursRemoval()
{
    return Join({WdmSequence(), VxdSequenceAfterWdm(), VxdInstanceRemoval()});
}

// The VxD install with a second USB class instance naming the product but
// without DeviceKey (0x03).
void Win98NoDeviceKeyBesideVxd(sim::Machine& m)
{
    Win98VxdInstall(m);
    m.SetString(Instance(kUsbClass, 4), "DriverDesc", kProductDesc);
}

// Only F1 is on the machine: each other step of both sequences finds
// nothing.
Seq VxdRemovalOfOnlyF1()
{
    Seq s = Join({SharedStackRemoval(false), VxdFileAndEnumRemoval(false), WdmSequenceAfterVxd()});
    std::replace(s.begin(), s.end(), Del(kF1, false), Del(kF1));
    return s;
}

// --- Windows 2000 machines: W is C:\WINNT.

const char kOem4Inf[] = "C:\\WINNT\\inf\\oem4.inf";
const char kOem4Pnf[] = "C:\\WINNT\\inf\\oem4.pnf";
const char kOem5Inf[] = "C:\\WINNT\\inf\\oem5.inf";
const char kOem7Inf[] = "C:\\WINNT\\inf\\oem7.inf";
const char kOem7Pnf[] = "C:\\WINNT\\inf\\oem7.pnf";
const std::string kNtModemInf = Below(win2000::kWindows, kF1);

// Two OEM copies of the product's INFs (oem4 in ANSI with its .pnf, oem7 in
// UTF-16 whose .pnf the system never made), another maker's oem5, and the
// modem INF.
void Win2000OemInstall(sim::Machine& m)
{
    win2000::SeedWindows2000(m);
    m.AddFile(kOem4Inf, "[Version]\r\nSignature=\"$Windows NT$\"\r\n[Strings]\r\n"
                        "DevDesc=\"KR420-BDX USB Port Adapter\"\r\n");
    m.AddFile(kOem4Pnf, "PNF");
    m.AddFile(kOem5Inf, "[Strings]\r\nDevDesc=\"Generic USB Modem\"\r\n");
    m.AddFile("C:\\WINNT\\inf\\oem5.pnf", "PNF");
    m.AddFile(kOem7Inf, text::Utf16("[Strings]\r\nModemDesc=\"KR420-BDX USB Modem\"\r\n", true));
    m.AddFile(kNtModemInf, "[Version]\r\n");
}

Seq Win2000Deletions(bool oem4Deleted = true, bool modemInfDeleted = true)
{
    return {
        Del(kOem4Inf, oem4Deleted),        Del(kOem4Pnf), Del(kOem7Inf), Del(kOem7Pnf, false),
        Del(kNtModemInf, modemInfDeleted),
    };
}

// Its attribute cleared, a read-only copy goes like the others.
void Win2000ReadOnlyOemCopy(sim::Machine& m)
{
    Win2000OemInstall(m);
    m.FindFile(kOem4Inf)->readOnly = true;
}

// Read-only, and held open by a program that lets others read it: matched,
// cleared, not deleted, and read-only again.
void Win2000ReadOnlyOemCopyInUse(sim::Machine& m)
{
    Win2000ReadOnlyOemCopy(m);
    m.FindFile(kOem4Inf)->heldSharingRead = true;
}

Seq Win2000DeletionsInUse()
{
    Seq s = Win2000Deletions(false);
    s.insert(s.begin(), SetAttributes(kOem4Inf, FILE_ATTRIBUTE_ARCHIVE));
    s.insert(s.begin() + 2,
             SetAttributes(kOem4Inf, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
    return s;
}

void Win2000ModemInfHeldOpen(sim::Machine& m)
{
    Win2000OemInstall(m);
    m.FindFile(kNtModemInf)->heldOpen = true;
}

std::string OemPath(int n, const char* ext)
{
    return "C:\\WINNT\\inf\\oem" + std::to_string(n) + ext;
}

const std::string kNtUsbInf = Below(win2000::kWindows, kF3);

// 136 OEM copies of the product's INF (no .pnf beside them) and both of its
// own INFs: 272 paths for a list of 260 slots.
void Win2000ManyOemCopies(sim::Machine& m)
{
    win2000::SeedWindows2000(m);
    for (int n = 0; n < 136; ++n)
        m.AddFile(OemPath(n, ".inf"), "[Strings]\r\nDevDesc=\"KR420-BDX USB Port Adapter\"\r\n");
    m.AddFile(kNtUsbInf, "[Version]\r\n");
    m.AddFile(kNtModemInf, "[Version]\r\n");
}

// Read-only, and the user may not change that (no administrator rights).
void Win2000ManyLockedOemCopies(sim::Machine& m)
{
    Win2000ManyOemCopies(m);
    for (int n = 0; n < 136; ++n) {
        m.FindFile(OemPath(n, ".inf"))->readOnly = true;
        m.FindFile(OemPath(n, ".inf"))->attributesLocked = true;
    }
}

Seq OemDeletions(int first, int last, bool deleted)
{
    Seq s;
    for (int n = first; n <= last; ++n) {
        s.push_back(Del(OemPath(n, ".inf"), deleted));
        s.push_back(Del(OemPath(n, ".pnf"), false));
    }
    return s;
}

// The first pass: 130 pairs fill the list, the INFs after them find no
// room; the second: the six copies left, then the product's own INFs.
Seq ManyOemCopiesDeletions()
{
    return Join({OemDeletions(0, 129, true),
                 OemDeletions(130, 135, true),
                 {Del(kNtUsbInf), Del(kNtModemInf)}});
}

// Nothing of the first pass goes; the second goes on with oem130 all the
// same, and the product's own INFs go.
Seq LockedOemCopiesDeletions()
{
    Seq s = OemDeletions(0, 135, false);
    for (int n = 0; n <= 135; ++n)
        s.insert(s.begin() + 3 * n,
                 SetAttributes(OemPath(n, ".inf"), FILE_ATTRIBUTE_ARCHIVE, false));
    s.insert(s.end(), {Del(kNtUsbInf), Del(kNtModemInf)});
    return s;
}

std::vector<std::string> OemInfs(int first, int last)
{
    std::vector<std::string> paths;
    for (int n = first; n <= last; ++n)
        paths.push_back(OemPath(n, ".inf"));
    return paths;
}

void Win2000Clean(sim::Machine& m)
{
    win2000::SeedWindows2000(m);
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
    std::string name;
    OsKind osKind;
    void (*seed)(sim::Machine&);
    std::vector<int> answers; // to the boxes, in order
    Seq writes;               // every deletion and the restart, in order
    std::string text;         // the one box; "" when none is shown
    UINT style;
    bool closedBefore; // WM_CLOSE had hidden the dialog before the box
};

// One row of the table below: what "はい" must do on a machine, up to the
// box. A row whose box is M2 makes two cases, answered OK (the restart
// follows) and Cancel (nothing follows).
struct FlowRow {
    const char* name;
    OsKind osKind;
    void (*seed)(sim::Machine&);
    Seq writes;       // every deletion, in order
    std::string text; // the one box; "" when none is shown
};

// The style of the box a text comes in, and whether WM_CLOSE has hidden the
// dialog before it: only M3 stands over the dialog.
void BoxOf(const std::string& text, UINT* style, bool* closedBefore)
{
    const bool leftovers = text.compare(0, sjis::kNotRemoved.size(), sjis::kNotRemoved) == 0 ||
                           text.compare(0, sjis::kPartlyRemoved.size(), sjis::kPartlyRemoved) == 0;
    *closedBefore = text != kNotInstalled && !text.empty();
    if (text == kRemovedRestart)
        *style = MB_OKCANCEL | MB_ICONWARNING;
    else if (text == kRemoved)
        *style = MB_OK | MB_ICONWARNING;
    else if (leftovers)
        *style = MB_OK | MB_ICONSTOP;
    else
        *style = MB_OK;
}

std::vector<FlowCase> Expand(const std::vector<FlowRow>& rows)
{
    std::vector<FlowCase> cases;
    for (const FlowRow& r : rows) {
        FlowCase c = {r.name, r.osKind, r.seed, {}, r.writes, r.text, 0, false};
        BoxOf(r.text, &c.style, &c.closedBefore);
        if (r.text != kRemovedRestart) {
            cases.push_back(c);
            continue;
        }
        FlowCase ok = c, cancel = c;
        ok.name += ", OK";
        ok.answers = {IDOK};
        ok.writes.push_back(kRestart);
        cancel.name += ", Cancel";
        cancel.answers = {IDCANCEL};
        cases.push_back(ok);
        cases.push_back(cancel);
    }
    return cases;
}

const std::vector<FlowCase>& Cases()
{
    static const std::vector<FlowRow> rows = {
        // Windows 95/98/Me, installed: removal, the dialog goes, M2; the
        // restart only after OK.
        {"Win98 VxD install", OS_WIN9X, Win98VxdInstall, VxdRemoval(), kRemovedRestart},
        {"Win98 WDM install", OS_WIN9X, Win98WdmInstall, WdmRemoval(), kRemovedRestart},
        {"Win98 only the modem INF left (0x11, VxD)", OS_WIN9X, Win98OnlyModemInf,
         VxdRemovalOfOnlyF1(), kRemovedRestart},
        // 0x02 and 0x03: a USB class instance without DeviceKey. Whatever
        // else of the product is there goes with it: the F3 left in place
        // would set the adapter up again.
        {"Win98 verdict 0x02 with K6", OS_WIN9X, Win98NoDeviceKeyWithK6,
         Join({Replace(RemovalOfRemnants(0), Del(kF3, false), Del(kF3)),
               {Tree(Instance(kUsbClass, 0))}}),
         kRemovedRestart},
        {"Win98 verdict 0x03 beside the WDM flavour", OS_WIN9X, Win98NoDeviceKeyAndWdmWithK6,
         Join({Replace(WdmFileAndEnumRemoval(false), Tree(kUsbEnum, ERROR_FILE_NOT_FOUND),
                       Tree(kUsbEnum)),
               {Tree(Instance(kWdmClass, 2))},
               Replace(VxdSequenceAfterWdm(false), Del(kF3, false), Del(kF3)),
               {Tree(Instance(kUsbClass, 0))}}),
         kRemovedRestart},
        {"Win98 verdict 0x02 without K6", OS_WIN9X, Win98NoDeviceKeyWithoutK6,
         Join({Replace(RemovalOfRemnants(ERROR_FILE_NOT_FOUND), Del(kF3, false), Del(kF3)),
               {Tree(Instance(kUsbClass, 0))}}),
         kRemovedRestart},
        // Verdict 0: only what is left of the product decides.
        {"Win98 verdict 0, nothing of the product", OS_WIN9X, Win98Clean, {}, kNotInstalled},
        {"Win98 verdict 0 with K6 left", OS_WIN9X, Win98OnlyK6, RemovalOfRemnants(0),
         kRemovedRestart},
        {"Win98 verdict 0, K6 cannot be deleted: M5 names it", OS_WIN9X, Win98K6Denied,
         RemovalOfRemnants(ERROR_ACCESS_DENIED), PartlyRemoved({kHklmUsbEnum})},
        // Windows 95/98/Me, something cannot be deleted: the dialog goes, M5
        // names what is left, and no restart is asked for.
        {"Win98 VxD install, read-only USB INF: cleared and removed", OS_WIN9X,
         Win98VxdReadOnlyUsbInf, Replace(VxdRemoval(), Del(kF3), ReadOnlyDeleted(kF3)),
         kRemovedRestart},
        {"Win98 VxD install, read-only USB INF held open", OS_WIN9X, Win98VxdReadOnlyUsbInfHeld,
         Replace(VxdRemoval(), Del(kF3), ReadOnlyKept(kF3)), PartlyRemoved({kF3})},
        {"Win98 VxD install, the shared library held open", OS_WIN9X, Win98VxdLibraryHeldOpen,
         Replace(VxdRemoval(), Del(kF7), Del(kF7, false)), PartlyRemoved({kF7})},
        {"Win98 VxD install, a key below K6 cannot be deleted", OS_WIN9X, Win98VxdK6Denied,
         Replace(VxdRemoval(), Tree(kUsbEnum), Tree(kUsbEnum, ERROR_ACCESS_DENIED)),
         PartlyRemoved({kHklmUsbEnum})},
        {"Win98 VxD install, ten items left: eight named, two counted", OS_WIN9X, Win98VxdTenLeft,
         TenLeftRemoval(), PartlyRemoved({kF6, kF7, kF8, kF9, kHklmMapsys, kF3, kF4, kF1}, 2)},
        // Both flavours: the WDM removal, then the VxD removal; what the first
        // deleted, the second finds gone.
        {"Win98 both flavours", OS_WIN9X, Win98BothFlavours, BothFlavoursRemoval(),
         kRemovedRestart},
        {"Win98 both flavours, INF copy held open: named once", OS_WIN9X, Win98BothFlavoursHeldCopy,
         Replace(BothFlavoursRemoval(), Del(kF4), Del(kF4, false)), PartlyRemoved({kF4})},
        // 0x03: an instance without DeviceKey beside a found installation;
        // the flavour found is removed, the stray instance with it.
        {"Win98 verdict 0x03 beside the VxD flavour", OS_WIN9X, Win98NoDeviceKeyBesideVxd,
         Join({SharedStackRemoval(),
               VxdFileAndEnumRemoval(),
               {Tree(Instance(kUsbClass, 0)), Tree(Instance(kUsbClass, 4)),
                Tree(Instance(kModemClass, 0))},
               WdmSequenceAfterVxd()}),
         kRemovedRestart},
        // Windows 2000/XP: the removal list in slot order, then M1, or M4
        // naming what is left.
        {"Win2000 OEM install: M1 although oem7.pnf never existed", OS_NT5, Win2000OemInstall,
         Win2000Deletions(), kRemoved},
        {"Win2000 read-only OEM copy: cleared, deleted, M1", OS_NT5, Win2000ReadOnlyOemCopy,
         Join({{SetAttributes(kOem4Inf, FILE_ATTRIBUTE_ARCHIVE)}, Win2000Deletions()}), kRemoved},
        {"Win2000 read-only OEM copy in use: read-only again, M4 names it", OS_NT5,
         Win2000ReadOnlyOemCopyInUse, Win2000DeletionsInUse(), NotRemoved({kOem4Inf})},
        {"Win2000 modem INF held open: M4 names it", OS_NT5, Win2000ModemInfHeldOpen,
         Win2000Deletions(true, false), NotRemoved({kNtModemInf})},
        // More matching OEM copies than the list holds: the second pass goes
        // on after the last copy the first one listed, whatever the first
        // could delete.
        {"Win2000 136 OEM copies and both INFs: two passes", OS_NT5, Win2000ManyOemCopies,
         ManyOemCopiesDeletions(), kRemoved},
        {"Win2000 136 locked read-only OEM copies: two passes, M4 names eight", OS_NT5,
         Win2000ManyLockedOemCopies, LockedOemCopiesDeletions(), NotRemoved(OemInfs(0, 7), 128)},
        {"Win2000 not installed", OS_NT5, Win2000Clean, {}, kNotInstalled},
        {"Win2000 with 95/98/Me registry traces",
         OS_NT5,
         Win2000WithWin9xTraces,
         {},
         kNotInstalled},
        // Any other Windows: the dialog closes, nothing is read or shown.
        {"NT 4.0 with every trace", OS_OTHER, Nt4WithEverything, {}, ""},
        {"NT 4.0 clean", OS_OTHER, Win98Clean, {}, ""},
    };
    static const std::vector<FlowCase> cases = Expand(rows);
    return cases;
}

// "はい" pressed inside a modal loop of Windows' own, with the dialog's
// window a real one: returns what the loop returned, the result the flow
// ended the dialog with, or kStillOpen when the flow left the dialog open.
// A dialog ended while it handles WM_INITDIALOG is destroyed before its loop
// runs, so the message posted there only comes through to an open dialog.
const INT_PTR kStillOpen = 0x4B52;

INT_PTR CALLBACK PressYesOnInit(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        CUninstallDlg* dlg = reinterpret_cast<CUninstallDlg*>(lParam);
        dlg->m_hWnd = hWnd;
        dlg->OnOK();
        PostMessageA(hWnd, WM_APP, 0, 0);
        return FALSE;
    }
    if (message == WM_APP) {
        EndDialog(hWnd, kStillOpen);
        return TRUE;
    }
    return FALSE;
}

INT_PTR OnOKInModalLoop(CUninstallDlg& dlg)
{
    // An empty popup: no controls, no menu, the system's dialog class.
    struct {
        DLGTEMPLATE head;
        WORD menu, windowClass, title;
    } tpl = {};
    tpl.head.style = WS_POPUP;
    INT_PTR r = DialogBoxIndirectParamA(GetModuleHandleA(NULL), &tpl.head, NULL, PressYesOnInit,
                                        reinterpret_cast<LPARAM>(&dlg));
    // The message meant for a dialog that is gone stays behind in the queue.
    MSG msg;
    while (PeekMessageA(&msg, NULL, WM_APP, WM_APP, PM_REMOVE)) {
    }
    dlg.m_hWnd = NULL;
    return r;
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
        EXPECT_EQ(IDOK, OnOKInModalLoop(dlg)) << "every path ends the dialog";

        // The dialog takes its language when it is built; the press starts
        // by stopping the buttons.
        ASSERT_LE(2u, m.ops.size());
        EXPECT_EQ("GetAnsiCodePage", m.ops[0].call);
        EXPECT_EQ("BeginWork", m.ops[1].call) << "the buttons stop answering before any work";
        EXPECT_EQ(1u, m.Calls({"BeginWork"}).size());
        EXPECT_EQ(c.writes, m.Writes());
        if (c.text.empty()) {
            EXPECT_TRUE(m.boxes.empty());
        } else {
            ASSERT_EQ(1u, m.boxes.size());
            EXPECT_EQ(c.text, m.boxes[0].text);
            EXPECT_EQ(kCaption, m.boxes[0].caption);
            EXPECT_EQ(c.style, m.boxes[0].style);
            EXPECT_EQ(c.closedBefore, m.boxes[0].dialogClosedBefore);
            // The box waits for the input that began with this press.
            EXPECT_EQ(m.pressedAt, m.boxes[0].pressed) << "the press's moment reaches the box";
        }
        EXPECT_EQ(c.closedBefore, m.dialogClosed) << "WM_CLOSE only before M1, M2, M4 or M5";
        EXPECT_TRUE(m.boxAnswers.empty()) << "every scripted answer was asked for";
        EXPECT_EQ(0, m.OpenKeyHandles());
        EXPECT_EQ(0, m.OpenFileHandles());
        EXPECT_EQ(RemovalListBytes(dlg.m_plan), m.bytesAllocated)
            << "what the dialog holds is the list's paths";
        if (c.writes.empty()) {
            EXPECT_EQ(filesBefore, m.Files());
            EXPECT_EQ(keysBefore, m.Keys());
        }
        if (c.osKind == OS_OTHER) {
            // Only the code page the dialog took its language from, and the
            // buttons stopped at the press.
            EXPECT_EQ(2u, m.ops.size()) << "nothing is even read";
        }
    }
}

// The exit code a batch file gets for what the box of a case would say.
int ExitCodeForBox(const std::string& text)
{
    if (text.empty())
        return EXIT_NOT_SERVED; // no box: a Windows the program does not serve
    if (text == kNotInstalled)
        return EXIT_NOT_INSTALLED;
    if (text == kRemoved)
        return EXIT_REMOVED;
    if (text == kRemovedRestart)
        return EXIT_RESTART_NEEDED;
    return EXIT_PART_LEFT; // M4 and M5
}

// The Windows each kind of host stands for, as GetVersion gives it.
DWORD VersionOf(OsKind kind)
{
    return kind == OS_WIN9X ? winver::kWin98 : kind == OS_NT5 ? winver::kWin2000 : kNt4;
}

// /S and /S /R run what "はい" runs, on every machine of the table: the same
// deletions in the same order, no box, no press waited for, the exit code of
// the box that would have been shown, and the restart only with /R and only
// where the box would have offered it.
TEST(Unattended, TheSwitchesRunTheWorkOfYesAndShowNothing)
{
    for (const FlowCase& c : Cases()) {
        if (!c.answers.empty() && c.answers[0] == IDOK)
            continue; // the OK and Cancel cases of M2 differ only in the answer
        for (CommandMode mode : {CMD_SILENT, CMD_SILENT_RESTART}) {
            SCOPED_TRACE(c.name + (mode == CMD_SILENT ? ", /S" : ", /S /R"));
            sim::Machine m;
            sim::Scope scope(m);
            c.seed(m);
            m.version = VersionOf(c.osKind);
            Seq writes = c.writes;
            writes.erase(std::remove(writes.begin(), writes.end(), kRestart), writes.end());
            if (mode == CMD_SILENT_RESTART && c.text == kRemovedRestart)
                writes.push_back(kRestart);

            CUninstallDlg dlg(CommandLine{mode});
            EXPECT_EQ(ExitCodeForBox(c.text), dlg.Run());

            EXPECT_EQ(writes, m.Writes());
            EXPECT_TRUE(m.boxes.empty()) << "no box is shown";
            EXPECT_TRUE(m.Calls({"BeginWork", "CloseDialog", "MessageBox"}).empty());
            EXPECT_EQ(0, m.OpenKeyHandles());
            EXPECT_EQ(0, m.OpenFileHandles());
        }
    }
}

// /? shows one box, the switches and the exit codes under the usual caption,
// and a line not understood without /S the same; with /S nothing at all.
// None of them reads anything of the machine or changes it.
TEST(Unattended, UsageAndLinesNotUnderstoodChangeNothing)
{
    const struct {
        CommandMode mode;
        int exitCode;
        bool box;
    } cases[] = {
        {CMD_USAGE, EXIT_REMOVED, true},
        {CMD_BAD, EXIT_NOT_UNDERSTOOD, true},
        {CMD_BAD_SILENT, EXIT_NOT_UNDERSTOOD, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        sim::Machine m;
        sim::Scope scope(m);
        Win98VxdInstall(m);
        m.version = winver::kWin98;
        CUninstallDlg dlg(CommandLine{k.mode});
        EXPECT_EQ(k.exitCode, dlg.Run());
        EXPECT_TRUE(m.Writes().empty());
        for (const auto& op : m.ops)
            EXPECT_TRUE(op.call == "GetAnsiCodePage" || op.call == "MessageBox")
                << op.call << ": nothing of the machine is read";
        ASSERT_EQ(k.box ? 1u : 0u, m.boxes.size());
        if (k.box) {
            EXPECT_EQ(sjis::kUsage, m.boxes[0].text);
            EXPECT_EQ(kCaption, m.boxes[0].caption);
            EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), m.boxes[0].style);
        }
    }
}

// A second IDOK while the first one's box is on the screen (posted to the
// dialog, and dispatched by the box's modal loop) finds the work begun:
// every case deletes and shows what one press does, and nothing more.
TEST(OnOK, ASecondPressWhileTheBoxIsShownDoesNothing)
{
    for (const FlowCase& c : Cases()) {
        if (c.text.empty())
            continue;
        SCOPED_TRACE(c.name);
        sim::Machine m;
        sim::Scope scope(m);
        c.seed(m);
        m.boxAnswers.assign(c.answers.begin(), c.answers.end());
        CUninstallDlg dlg;
        dlg.m_nOsKind = c.osKind;
        bool pressed = false;
        m.whileBoxShown = [&dlg, &pressed] {
            pressed = true;
            dlg.OnOK();
        };
        EXPECT_EQ(IDOK, OnOKInModalLoop(dlg));

        EXPECT_TRUE(pressed) << "the second press came while the box was shown";
        EXPECT_EQ(c.writes, m.Writes());
        ASSERT_EQ(1u, m.boxes.size());
        EXPECT_EQ(c.text, m.boxes[0].text);
        EXPECT_EQ(1u, m.Calls({"BeginWork"}).size());
        std::vector<std::string> afterTheBox;
        for (size_t i = m.ops.size(); i-- > 0 && m.ops[i].call != "MessageBox";)
            afterTheBox.insert(afterTheBox.begin(), m.ops[i].call);
        const bool restart = !c.writes.empty() && c.writes.back() == kRestart;
        EXPECT_EQ(restart ? std::vector<std::string>{"RequestRestart"} : std::vector<std::string>{},
                  afterTheBox)
            << "nothing is read or deleted after the box";
    }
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

// The ops between the removal's last deletion and the closing of the
// dialog, rendered: the look lists classes and opens keys but reads no value.
Seq LooksAfterTheRemoval(const sim::Machine& m)
{
    size_t first = 0, close = m.ops.size();
    for (size_t i = 0; i < m.ops.size(); ++i) {
        if (m.ops[i].call == "RegDeleteTree" || m.ops[i].call == "DeleteFile" ||
            m.ops[i].call == "SetFileAttributes")
            first = i + 1;
        if (m.ops[i].call == "CloseDialog" && close == m.ops.size())
            close = i;
    }
    Seq looks;
    for (size_t i = first; i < close; ++i)
        looks.push_back(m.ops[i].Render());
    return looks;
}

// A file is looked at by its attributes: 0 while it is there, 2 once gone.
std::string Look(const std::string& file, bool there)
{
    return "GetFileAttributes " + file + (there ? " -> 0" : " -> 2");
}

std::string LookKey(const std::string& key, long rc = ERROR_FILE_NOT_FOUND)
{
    return "RegOpenKey " + key + " -> " + std::to_string(rc);
}

// Before anything is said on Windows 95/98/Me, each file and key the removal
// tried is looked at once more, in the order first tried; a key that was
// never there is not.
TEST(OnOK, Win9xLooksAgainAtWhatItTried)
{
    sim::Machine m;
    sim::Scope scope(m);
    Win98BothFlavoursHeldCopy(m);
    m.DenyKey(std::string(kUsbModemEnum) + "\\5&1A2B3C4D&0&1&0");
    PressYes(OS_WIN9X);
    const std::string k7 = kUsbModemEnum;
    // A class instance is looked at by listing its class once, at its first
    // deleted instance, and opening what is still listed: here none is.
    auto lookClass = [&m](Seq& seq, const char* cls) {
        for (const std::string& call : listing::ListingCalls(m, cls))
            seq.push_back(call);
    };
    Seq expected = {// The WDM removal's, then the VxD removal's that it had not tried.
                    Look(kF4, true), Look(kF5, false), LookKey(kUsbEnum), LookKey(kWdmModemEnum)};
    for (const char* cls : {kWdmModemClass, kWdmClass, kModemClass})
        lookClass(expected, cls);
    for (const std::string& f : kSharedFiles)
        expected.push_back(Look(f, false));
    for (const std::string& k : kSharedKeys)
        expected.push_back(LookKey(k));
    // The VxD sequence's files and keys the WDM sequence had not tried: K7
    // stays, with the key below it that may not be deleted.
    for (const std::string& f : kVxdFiles)
        if (std::find(kWdmFiles.begin(), kWdmFiles.end(), f) == kWdmFiles.end())
            expected.push_back(Look(f, false));
    for (const std::string& k : kVxdKeys) {
        if (std::find(kWdmKeys.begin(), kWdmKeys.end(), k) != kWdmKeys.end())
            continue;
        expected.push_back(LookKey(k, k == k7 ? 0 : ERROR_FILE_NOT_FOUND));
        if (k == k7)
            expected.push_back("RegCloseKey " + k7 + " -> 0");
    }
    lookClass(expected, kUsbClass);
    for (const char* cls : {kWdmModemClass, kWdmClass, kModemClass, kUsbClass})
        for (const std::string& key : listing::InstancesToOpen(m, cls))
            EXPECT_TRUE(m.KeyExists(key)) << key << ": listed, so not the product's";
    EXPECT_EQ(expected, LooksAfterTheRemoval(m));
    ASSERT_EQ(1u, m.boxes.size());
    EXPECT_EQ(PartlyRemoved({kF4, "HKEY_LOCAL_MACHINE\\" + k7}), m.boxes[0].text);
    EXPECT_EQ(0, m.restartRequests);
}

// On Windows 2000/XP the outcome is decided after every deletion was tried,
// by looking at each listed path again.
TEST(OnOK, Nt5OutcomeIsDecidedAfterAllDeletions)
{
    sim::Machine m;
    sim::Scope scope(m);
    Win2000ReadOnlyOemCopyInUse(m);
    PressYes(OS_NT5);
    size_t lastDelete = 0, recheck = 0, close = 0;
    for (size_t i = 0; i < m.ops.size(); ++i) {
        const sim::Op& op = m.ops[i];
        if (op.call == "DeleteFile")
            lastDelete = i;
        else if (op.call == "GetFileAttributes" && op.path == kOem4Inf)
            recheck = i; // the last look at it
        else if (op.call == "CloseDialog")
            close = i;
    }
    EXPECT_GT(recheck, lastDelete) << "the copy in use is looked at after the last deletion";
    EXPECT_GT(close, recheck);
    EXPECT_TRUE(m.FileExists(kOem4Inf));
    EXPECT_FALSE(m.FileExists(kOem4Pnf)) << "the failure did not stop the list";
}

// Every verdict but 0 counts as the product there, as on Windows 95/98/Me:
// an instance without DeviceKey (0x02) alone as much as a whole installation.
TEST(IsInstalledVerdict, EveryVerdictButZeroIsThere)
{
    const struct {
        DetectionVerdict v;
        bool installed;
    } cases[] = {
        {0x00, false}, {0x01, true}, {0x10, true}, {0x11, true}, {0x02, true},
        {0x03, true},  {0x12, true}, {0x13, true}, {0x20, true}, {0x21, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.installed, CUninstallDlg::IsInstalledVerdict(c.v)) << std::hex << c.v;
}

} // namespace
