// What "はい" tells and leaves on machines that differ from the usual ones in
// one detail: no INF\Other folder, an outcome box that cannot be shown, a
// file whose attributes cannot be read, a class instance at the last number,
// a file that is read-only and nothing else, a copy another program writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/uninst_dlg.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/removal_list.h"
#include "tests/support/box_texts.h"
#include "tests/support/press.h"
#include "tests/support/product_rows.h"
#include "tests/support/win2000_machine.h"
#include "tests/support/win9x_machine.h"

namespace
{

using namespace win9x;

const std::string kOem4Inf = std::string(win2000::kInf) + "oem4.inf";
const std::string kOem4Pnf = std::string(win2000::kInf) + "oem4.pnf";
const std::string kNtModemInf = Below(win2000::kWindows, kF1);

// The writes of the record that name path, in order.
Seq WritesOf(const sim::Machine& m, const std::string& path)
{
    Seq s;
    for (const std::string& w : m.Writes())
        if (w.find(" " + path + " ") != std::string::npos)
            s.push_back(w);
    return s;
}

const char kCopyText[] = "[Strings]\r\nDevDesc=\"KR420-BDX USB Port Adapter\"\r\n";

// The product's OEM copy oem4 with its .pnf on a Windows 2000 machine.
void Win2000Copy(sim::Machine& m)
{
    win2000::SeedWindows2000(m);
    m.AddFile(kOem4Inf, kCopyText);
    m.AddFile(kOem4Pnf, "PNF");
}

// That, and the product's modem INF.
void Win2000Install(sim::Machine& m)
{
    Win2000Copy(m);
    m.AddFile(kNtModemInf, "[Version]\r\n");
}

// The product installed on the line of Windows os: the VxD flavour on
// 95/98/Me, the OEM copy and the modem INF on 2000; the file at path of it.
sim::File* SeedInstall(sim::Machine& m, OsKind os, const std::string& path)
{
    if (os == OS_WIN9X)
        SeedVxdInstall(m);
    else
        Win2000Install(m);
    return m.FindFile(path);
}

// A Windows 95/98/Me that never had a device's INF copied into INF\Other
// has no such folder: F4 and F5 answer "path not found" (3), which says
// they are gone as surely as 2 does.
TEST(Win9xWithoutInfOther, PathNotFoundIsGone)
{
    const struct {
        const char* name;
        void (*seed)(sim::Machine&);
        std::string box;
    } cases[] = {
        {"nothing of the product: M3, nothing changed", SeedBystanders, sjis::kNotInstalled},
        {"only the modem INF left: removed, M2",
         [](sim::Machine& m) {
             SeedBystanders(m);
             m.AddFile(kF1, "[Version]\r\n");
         },
         sjis::kRemovedRestart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        m.infOther = false;
        sim::Scope scope(m);
        c.seed(m);
        ASSERT_FALSE(m.FolderExists("C:\\WINDOWS\\inf\\Other"));
        std::vector<std::string> filesLeft;
        for (const std::string& f : m.Files())
            if (f != kF1)
                filesLeft.push_back(f);
        const std::vector<std::string> keysBefore = m.Keys();
        m.boxAnswers = {IDCANCEL};

        EXPECT_EQ(c.box, PressAndRead(m, OS_WIN9X));
        EXPECT_EQ(filesLeft, m.Files());
        EXPECT_EQ(keysBefore, m.Keys());
        EXPECT_EQ(0, m.restartRequests);
        if (c.box == sjis::kNotInstalled) {
            EXPECT_TRUE(m.Writes().empty());
        }
    }
}

// Only OK on M2 restarts: a box that could not be shown (MessageBoxA gives
// 0) is no consent, and neither is Cancel.
TEST(Win9xRestart, OnlyOkOnTheShownBoxRestarts)
{
    const struct {
        int answer;
        int restarts;
    } cases[] = {{IDOK, 1}, {0, 0}, {IDCANCEL, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        sim::Machine m;
        sim::Scope scope(m);
        SeedVxdInstall(m);
        m.boxAnswers = {c.answer};
        EXPECT_EQ(sjis::kRemovedRestart, PressAndRead(m, OS_WIN9X));
        EXPECT_EQ(c.restarts, m.restartRequests);
        EXPECT_EQ(c.restarts != 0 ? "RequestRestart" : "MessageBox", m.ops.back().call);
    }
}

// Attributes that cannot be read (access denied, a sharing violation) do
// not say the file is gone: a file that could not be deleted is named.
TEST(UnreadableAttributes, AFileThatStaysIsNamed)
{
    const struct {
        const char* name;
        OsKind os;
        std::string file;
        LONG error;
        bool held; // its deletion fails
        std::string box;
    } cases[] = {
        {"98, held, 5", OS_WIN9X, kF3, ERROR_ACCESS_DENIED, true, sjis::PartlyRemoved({kF3})},
        {"98, held, 32", OS_WIN9X, kF3, ERROR_SHARING_VIOLATION, true, sjis::PartlyRemoved({kF3})},
        {"98, not held, 5: it goes all the same", OS_WIN9X, kF3, ERROR_ACCESS_DENIED, false,
         sjis::kRemovedRestart},
        {"2000, held, 5", OS_NT5, kNtModemInf, ERROR_ACCESS_DENIED, true,
         sjis::NotRemoved({kNtModemInf})},
        {"2000, held, 32", OS_NT5, kNtModemInf, ERROR_SHARING_VIOLATION, true,
         sjis::NotRemoved({kNtModemInf})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        sim::Scope scope(m);
        sim::File* f = SeedInstall(m, c.os, c.file);
        ASSERT_NE(nullptr, f);
        f->attributesError = c.error;
        f->heldOpen = c.held;
        m.boxAnswers = {IDCANCEL};

        EXPECT_EQ(c.box, PressAndRead(m, c.os));
        EXPECT_EQ(c.held, m.FileExists(c.file));
        EXPECT_EQ(0, m.restartRequests);
    }
}

// The last instance number of every class the removal deletes from: what
// detection found at 0255 is deleted there too.
TEST(LastInstanceNumber, EachClassInstanceAt0255Goes)
{
    const struct {
        const char* cls;
        void (*seed)(sim::Machine&, const std::string& key);
    } cases[] = {
        {kUsbClass, [](sim::Machine& m,
                       const std::string& key) { m.SetString(key, "DriverDesc", kProductDesc); }},
        {kUsbClass,
         [](sim::Machine& m, const std::string& key) {
             m.SetString(key, "DriverDesc", kProductDesc);
             m.SetString(key, "DeviceKey", "5&1&0&1");
             m.SetString(std::string(kUsbEnum) + "\\5&1&0&1", "Device", "VRKUSB.SYS");
         }},
        {kWdmClass,
         [](sim::Machine& m, const std::string& key) {
             m.SetString(key, "MatchingDeviceId", kHardwareId);
         }},
        {kWdmModemClass,
         [](sim::Machine& m, const std::string& key) {
             m.SetString(key, "MatchingDeviceId", kHardwareId);
         }},
        {kModemClass,
         [](sim::Machine& m, const std::string& key) {
             m.SetString(key, "MatchingDeviceId", "WDM_MODEM\\VKQ9901");
         }},
        {kModemClass,
         [](sim::Machine& m, const std::string& key) {
             m.SetString(key, "PortDriver", "sysfport.vxd");
             m.SetString(key, "InfPath", "MDMVRK2U.INF");
         }},
    };
    for (const auto& c : cases) {
        const std::string key = Instance(c.cls, 255);
        SCOPED_TRACE(key);
        sim::Machine m;
        sim::Scope scope(m);
        SeedBystanders(m);
        c.seed(m, key);
        m.boxAnswers = {IDCANCEL};

        EXPECT_EQ(sjis::kRemovedRestart, PressAndRead(m, OS_WIN9X));
        EXPECT_FALSE(m.KeyExists(key));
        EXPECT_EQ(Seq({Tree(key)}), WritesOf(m, key));
    }
}

// A file whose only attribute is read-only (as a copy from a CD can be):
// clearing it leaves no attribute at all, which Windows takes only as
// FILE_ATTRIBUTE_NORMAL; a deletion that fails puts read-only back alone.
TEST(ReadOnlyAlone, IsClearedToNormalAndPutBackAlone)
{
    const struct {
        const char* name;
        OsKind os;
        std::string file;
        bool held;
        Seq writes; // of the file
        std::string box;
    } cases[] = {
        {"98, deleted",
         OS_WIN9X,
         kF3,
         false,
         {SetAttributes(kF3, FILE_ATTRIBUTE_NORMAL), Del(kF3)},
         sjis::kRemovedRestart},
        {"98, held open",
         OS_WIN9X,
         kF3,
         true,
         {SetAttributes(kF3, FILE_ATTRIBUTE_NORMAL), Del(kF3, false),
          SetAttributes(kF3, FILE_ATTRIBUTE_READONLY)},
         sjis::PartlyRemoved({kF3})},
        {"2000, deleted",
         OS_NT5,
         kOem4Inf,
         false,
         {SetAttributes(kOem4Inf, FILE_ATTRIBUTE_NORMAL), Del(kOem4Inf)},
         sjis::kRemoved},
        {"2000, held open",
         OS_NT5,
         kOem4Inf,
         true,
         {SetAttributes(kOem4Inf, FILE_ATTRIBUTE_NORMAL), Del(kOem4Inf, false),
          SetAttributes(kOem4Inf, FILE_ATTRIBUTE_READONLY)},
         sjis::NotRemoved({kOem4Inf})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        sim::Scope scope(m);
        sim::File* f = SeedInstall(m, c.os, c.file);
        ASSERT_NE(nullptr, f);
        f->attributes = 0;
        f->readOnly = true;
        f->heldSharingRead = c.held;
        DWORD error = 0;
        ASSERT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_READONLY), m.GetFileAttributes(c.file, &error));
        m.boxAnswers = {IDCANCEL};

        EXPECT_EQ(c.box, PressAndRead(m, c.os));
        EXPECT_EQ(c.writes, WritesOf(m, c.file));
        if (c.held) {
            EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_READONLY),
                      m.GetFileAttributes(c.file, &error));
        }
    }
}

// An OEM copy that another program has open for writing, sharing reading
// and writing, is read and found; it cannot be deleted meanwhile, so M4
// names it, and its precompiled file goes.
TEST(Nt5CopyBeingWritten, IsFoundAndNamed)
{
    sim::Machine m;
    sim::Scope scope(m);
    Win2000Install(m);
    m.FindFile(kOem4Inf)->heldWriting = true;
    EXPECT_EQ(sjis::NotRemoved({kOem4Inf}), PressAndRead(m, OS_NT5));
    EXPECT_EQ(Seq({Del(kOem4Inf, false)}), WritesOf(m, kOem4Inf));
    EXPECT_FALSE(m.FileExists(kOem4Pnf));
    EXPECT_FALSE(m.FileExists(kNtModemInf));
}

// An OEM copy and its precompiled file are listed both or neither: when the
// heap cannot hold the second path, the first is given back, and the list
// holds nothing of the pair. The allocations come in order: each copy's
// contents, its .inf path, its .pnf path.
TEST(Nt5RemovalList, APairTheHeapCannotHoldWholeLeavesNothingHeld)
{
    const std::string oem9Inf = "C:\\WINNT\\inf\\oem9.inf";
    const std::string oem9Pnf = "C:\\WINNT\\inf\\oem9.pnf";
    const std::vector<std::string> both = {kOem4Inf, kOem4Pnf, oem9Inf, oem9Pnf};
    const std::vector<std::string> oem4 = {kOem4Inf, kOem4Pnf};
    const std::vector<std::string> oem9 = {oem9Inf, oem9Pnf};
    const struct {
        long failing; // the allocation that fails, from 0; -1 for none
        std::vector<std::string> listed;
    } cases[] = {
        {-1, both}, {0, oem9}, {1, oem9}, {2, oem9}, {3, oem4}, {4, oem4}, {5, oem4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        sim::Machine m;
        sim::Scope scope(m);
        Win2000Copy(m);
        m.AddFile(oem9Inf, kCopyText); // its .pnf never made
        m.allocFailAt = c.failing;
        {
            CUninstallDlg dlg;
            dlg.m_nOsKind = OS_NT5;
            dlg.m_plan.DetectOnNt5();
            EXPECT_EQ(c.listed, RemovalList(dlg.m_plan));
            EXPECT_EQ(RemovalListBytes(dlg.m_plan), m.bytesAllocated)
                << "the list holds its own paths and nothing else";
        }
        EXPECT_EQ(0u, m.bytesAllocated);
    }
}

// When the heap cannot hold the path of a file found, that file is never
// deleted: the box says so, counting it where it cannot name it, instead of
// M1 or M3. With memory, the next run lists and deletes it.
TEST(Nt5RemovalList, AFileTheHeapCannotListIsCountedAsLeft)
{
    sim::Machine m;
    sim::Scope scope(m);
    Win2000Install(m);
    m.allocFailAbove = 0;
    // The modem INF is found by its name; the copy, whose bytes the heap
    // cannot hold either, is not known to be the product's until it is read.
    EXPECT_EQ(sjis::NotRemoved({}, 1), PressAndRead(m, OS_NT5)) << "the modem INF, counted";
    EXPECT_TRUE(m.Writes().empty()) << "nothing listed, nothing deleted";
    EXPECT_TRUE(m.FileExists(kNtModemInf));
    EXPECT_EQ(0u, m.bytesAllocated);

    m.boxes.clear();
    m.allocFailAbove = -1;
    EXPECT_EQ(sjis::kRemoved, PressAndRead(m, OS_NT5));
    EXPECT_FALSE(m.FileExists(kOem4Inf));
    EXPECT_FALSE(m.FileExists(kNtModemInf));
}

} // namespace
