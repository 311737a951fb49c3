// What "はい" does on Windows 2000/XP when more matching OEM copies are on
// the machine than the removal list holds, or some of them cannot go: the
// passes over the list, what M4 names, read-only files, copies that other
// programs hold, and how much host work a run takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/uninst_dlg.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/box_texts.h"
#include "tests/support/press.h"
#include "tests/support/product_rows.h"
#include "tests/support/removal_list.h"
#include "tests/support/windows_versions.h"

namespace
{

// One matching OEM copy of the product's INF, as the system names it.
const char kCopyText[] = "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Ports\r\n"
                         "[Strings]\r\nDevDesc=\"KR420-BDX USB Port Adapter\"\r\n";

// How a file stands on the machine before the run.
enum Kind {
    PLAIN,      // deleted
    LOCKED,     // read-only, and the user may not change its attributes: stays
    IN_USE,     // held by a program that lets others read it: stays
    IN_USE_RO,  // the same, and read-only: stays read-only
    HELD_ALONE, // held by a program that shares nothing: cannot even be read
};

struct Nt5Machine {
    std::string windows = "C:\\WINNT";
    std::map<int, Kind> copies; // OEM number -> how its .inf stands
    std::map<int, Kind> pnfs;   // OEM number -> its .pnf, when there is one
    bool ownInfs = true;        // vrkhpusb.inf and mdmvrk2u.inf, both plain

    std::string Inf() const { return windows + "\\inf\\"; }
    std::string Oem(int n, const char* ext) const
    {
        return Inf() + "oem" + std::to_string(n) + ext;
    }
};

void Stage(sim::File& f, Kind kind)
{
    f.readOnly = kind == LOCKED || kind == IN_USE_RO;
    f.attributesLocked = kind == LOCKED;
    f.heldSharingRead = kind == IN_USE || kind == IN_USE_RO;
    f.heldOpen = kind == HELD_ALONE;
}

void Seed(sim::Machine& m, const Nt5Machine& w)
{
    m.version = winver::kWin2000;
    m.windowsDir = w.windows;
    m.systemDir = w.windows + "\\system32";
    for (const auto& c : w.copies)
        Stage(m.AddFile(w.Oem(c.first, ".inf"), kCopyText), c.second);
    for (const auto& p : w.pnfs)
        Stage(m.AddFile(w.Oem(p.first, ".pnf"), "PNF"), p.second);
    // A copy numbered past the last number the system gives is never looked at.
    m.AddFile(w.Oem(256, ".inf"), kCopyText);
    if (w.ownInfs) {
        m.AddFile(rows::Below(w.windows, rows::kF3), "[Version]\r\n");
        m.AddFile(rows::Below(w.windows, rows::kF1), "[Version]\r\n");
    }
}

// Copies first to last, each standing as kindOf(n) says.
void AddCopies(Nt5Machine& w, int first, int last, std::function<Kind(int)> kindOf)
{
    for (int n = first; n <= last; ++n)
        w.copies[n] = kindOf(n);
}

Kind Always(Kind k, int)
{
    return k;
}

struct PassCase {
    const char* name;
    std::function<void(Nt5Machine&)> build;
    std::vector<int> named;              // OEM numbers whose .inf M4 names, in order; empty: M1
    std::vector<std::string> namedOther; // other paths M4 names after them (in the INF folder)
    unsigned notNamed;                   // " ほか N 件"
};

const std::vector<PassCase>& PassCases()
{
    using namespace std::placeholders;
    static const std::vector<PassCase> cases = {
        // The first pass fills all 260 slots with copies that cannot go;
        // the second goes on with oem130 and deletes the rest and the
        // product's own INF files.
        {"130 undeletable, then 70 deletable copies",
         [](Nt5Machine& w) {
             AddCopies(w, 0, 129, std::bind(Always, LOCKED, _1));
             AddCopies(w, 130, 199, std::bind(Always, PLAIN, _1));
         },
         {0, 1, 2, 3, 4, 5, 6, 7},
         {},
         122},
        {"70 deletable, then 130 undeletable copies",
         [](Nt5Machine& w) {
             AddCopies(w, 0, 69, std::bind(Always, PLAIN, _1));
             AddCopies(w, 70, 199, std::bind(Always, IN_USE, _1));
         },
         {70, 71, 72, 73, 74, 75, 76, 77},
         {},
         122},
        {"256 copies, every even one undeletable",
         [](Nt5Machine& w) {
             AddCopies(w, 0, 255, [](int n) { return n % 2 ? PLAIN : IN_USE_RO; });
         },
         {0, 2, 4, 6, 8, 10, 12, 14},
         {},
         120},
        // The pairs fill the list exactly at oem255: one more pass holds the
        // product's own INF files alone.
        {"130 copies in use up to oem255",
         [](Nt5Machine& w) { AddCopies(w, 126, 255, std::bind(Always, IN_USE, _1)); },
         {126, 127, 128, 129, 130, 131, 132, 133},
         {},
         122},
        {"130 deletable copies up to oem255",
         [](Nt5Machine& w) { AddCopies(w, 126, 255, std::bind(Always, PLAIN, _1)); },
         {},
         {},
         0},
        {"a copy another program reads is matched and named",
         [](Nt5Machine& w) {
             w.copies[4] = IN_USE;
             w.copies[9] = PLAIN;
             w.pnfs[9] = PLAIN;
         },
         {4},
         {},
         0},
        // A .pnf is listed with its copy, looked for by nothing else; one
        // held with no sharing cannot go.
        {"a precompiled file held with no sharing is named",
         [](Nt5Machine& w) {
             w.copies[4] = PLAIN;
             w.pnfs[4] = HELD_ALONE;
         },
         {},
         {"oem4.pnf"},
         0},
        // A copy that another program holds with no sharing cannot be read,
        // so it cannot be told from another maker's: it stays, unnamed.
        {"a copy held with no sharing is not read",
         [](Nt5Machine& w) {
             w.copies[4] = HELD_ALONE;
             w.copies[5] = PLAIN;
         },
         {},
         {},
         0},
    };
    return cases;
}

// A path the run must leave on the machine: one it could not delete, or one
// it could not read.
bool Stays(Kind k)
{
    return k != PLAIN;
}

TEST(Nt5Passes, EveryCopyIsReadOnceAndWhatIsLeftIsNamed)
{
    for (const PassCase& c : PassCases()) {
        SCOPED_TRACE(c.name);
        Nt5Machine w;
        c.build(w);
        sim::Machine m;
        sim::Scope scope(m);
        Seed(m, w);

        CUninstallDlg dlg;
        dlg.m_nOsKind = OS_NT5;
        dlg.OnOK();

        // No OEM number is opened twice, and none above 255 at all; no file
        // is deleted twice.
        std::map<std::string, int> opened, deleted;
        for (const sim::Op& op : m.ops) {
            if (op.call == "OpenFileForRead")
                ++opened[op.path];
            if (op.call == "DeleteFile")
                ++deleted[op.path];
        }
        EXPECT_EQ(256u, opened.size());
        for (const auto& o : opened)
            EXPECT_EQ(1, o.second) << o.first;
        EXPECT_EQ(0u, opened.count(w.Oem(256, ".inf")));
        for (const auto& d : deleted)
            EXPECT_EQ(1, d.second) << d.first;

        // Each matching copy and its .pnf, and the own INF files, were
        // tried; what could go is gone, the rest is as it was.
        unsigned listed = 2;
        for (const auto& cp : w.copies) {
            const std::string inf = w.Oem(cp.first, ".inf"), pnf = w.Oem(cp.first, ".pnf");
            const bool read = cp.second != HELD_ALONE;
            EXPECT_EQ(read ? 1u : 0u, deleted.count(inf)) << inf;
            EXPECT_EQ(read ? 1u : 0u, deleted.count(pnf)) << pnf;
            listed += read ? 2 : 0;
            const sim::File* f = m.FindFile(inf);
            EXPECT_EQ(Stays(cp.second), f != nullptr) << inf;
            if (f != nullptr) {
                EXPECT_EQ(cp.second == LOCKED || cp.second == IN_USE_RO, f->readOnly)
                    << inf << ": read-only as it was";
            }
        }
        for (const auto& p : w.pnfs)
            EXPECT_EQ(Stays(p.second), m.FileExists(w.Oem(p.first, ".pnf")));
        EXPECT_EQ(1u, deleted.count(rows::Below(w.windows, rows::kF3)));
        EXPECT_EQ(1u, deleted.count(rows::Below(w.windows, rows::kF1)));
        EXPECT_FALSE(m.FileExists(rows::Below(w.windows, rows::kF3)));
        EXPECT_FALSE(m.FileExists(rows::Below(w.windows, rows::kF1)));
        EXPECT_TRUE(m.FileExists(w.Oem(256, ".inf")));

        // The work is bounded by the copies, not by the passes: reading an
        // OEM copy takes 7 calls, each listed path at most 7 (its text's
        // memory and its release, attributes, clearing and restoring
        // read-only, the deletion, the look after).
        EXPECT_LE(m.ops.size(), 7u * 256 + 7u * listed + 16) << "host calls";

        std::vector<std::string> items;
        for (int n : c.named)
            items.push_back(w.Oem(n, ".inf"));
        for (const std::string& other : c.namedOther)
            items.push_back(w.Inf() + other);
        ASSERT_EQ(1u, m.boxes.size());
        if (items.empty()) {
            EXPECT_EQ(sjis::kRemoved, m.boxes[0].text);
            EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONWARNING), m.boxes[0].style);
        } else {
            EXPECT_EQ(sjis::NotRemoved(items, c.notNamed), m.boxes[0].text);
            EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), m.boxes[0].style);
        }
        EXPECT_TRUE(m.boxes[0].dialogClosedBefore);
        EXPECT_EQ(0, m.restartRequests);
        EXPECT_EQ(0, m.OpenFileHandles());
        EXPECT_EQ(RemovalListBytes(dlg.m_plan), m.bytesAllocated);
    }
}

// A read-only copy has its attribute cleared, its other attributes kept,
// before it is deleted; when the deletion still fails, it gets them back.
TEST(Nt5Passes, ReadOnlyIsClearedAndPutBackWhenTheDeletionFails)
{
    const struct {
        const char* name;
        Kind kind;
        std::vector<std::string> writes; // of oem4.inf, "<call> -> <result> (<attributes>)"
    } cases[] = {
        {"read-only: cleared and deleted",
         PLAIN,
         {"SetFileAttributes -> 1 (0x22)", "DeleteFile -> 1 (0x0)"}},
        {"read-only and in use: cleared, not deleted, read-only again",
         IN_USE,
         {"SetFileAttributes -> 1 (0x22)", "DeleteFile -> 0 (0x0)",
          "SetFileAttributes -> 1 (0x23)"}},
        {"read-only, attributes locked: left as it was",
         LOCKED,
         {"SetFileAttributes -> 0 (0x22)", "DeleteFile -> 0 (0x0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Nt5Machine w;
        w.copies[4] = c.kind;
        sim::Machine m;
        sim::Scope scope(m);
        Seed(m, w);
        // Hidden and archived besides read-only, as a copy from a CD may be.
        sim::File* f = m.FindFile(w.Oem(4, ".inf"));
        f->readOnly = true;
        f->attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;

        PressYes(OS_NT5);

        std::vector<std::string> writes;
        for (const sim::Op& op : m.ops)
            if ((op.call == "SetFileAttributes" || op.call == "DeleteFile") &&
                op.path == w.Oem(4, ".inf")) {
                char arg[16];
                std::snprintf(arg, sizeof(arg), "0x%lX", op.arg);
                writes.push_back(op.call + " -> " + std::to_string(op.result) + " (" + arg + ")");
            }
        EXPECT_EQ(c.writes, writes);
        f = m.FindFile(w.Oem(4, ".inf"));
        if (c.kind == PLAIN) {
            EXPECT_EQ(nullptr, f);
            EXPECT_EQ(sjis::kRemoved, m.boxes.at(0).text);
        } else {
            ASSERT_NE(nullptr, f);
            EXPECT_TRUE(f->readOnly);
            EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
                      f->attributes);
            EXPECT_EQ(sjis::NotRemoved({w.Oem(4, ".inf")}), m.boxes.at(0).text);
        }
    }
}

// M4 with eight long paths and a count after them is shown whole: a Windows
// directory of 150 characters makes each path 164 or 165 long.
TEST(Nt5Box, LongPathsAreShownWhole)
{
    Nt5Machine w;
    w.windows = "C:\\" + std::string(147, 'W');
    ASSERT_EQ(150u, w.windows.size());
    AddCopies(w, 90, 101, [](int) { return IN_USE; });
    sim::Machine m;
    sim::Scope scope(m);
    Seed(m, w);

    PressYes(OS_NT5);

    std::vector<std::string> items;
    for (int n = 90; n < 98; ++n)
        items.push_back(w.Oem(n, ".inf"));
    ASSERT_EQ(1u, m.boxes.size());
    const std::string expected = sjis::NotRemoved(items, 4);
    EXPECT_GT(expected.size(), 1400u);
    EXPECT_EQ(expected, m.boxes[0].text);
}

// A file the heap could not list in the first of several passes is counted
// once: every pass starts on an emptied list, its count of the files it
// could not list emptied too. 140 copies fill the first pass and spill into
// a second; the path of one copy in the first pass finds no memory.
TEST(Nt5RemovalList, AFileUnlistedInAnEarlierPassIsCountedOnce)
{
    Nt5Machine w;
    AddCopies(w, 0, 139, std::bind(Always, PLAIN, std::placeholders::_1));
    sim::Machine m;
    sim::Scope scope(m);
    Seed(m, w);
    m.allocFailAt = 1; // the first copy's .inf path, after its contents
    EXPECT_EQ(sjis::NotRemoved({}, 1), PressAndRead(m, OS_NT5));
    int stayed = 0;
    for (int n = 0; n <= 139; ++n)
        stayed += m.FileExists(w.Oem(n, ".inf"));
    EXPECT_EQ(1, stayed) << "the copy that could not be listed, alone";
    EXPECT_FALSE(m.FileExists(rows::Below(w.windows, rows::kF1))) << "the second pass ran";
}

} // namespace
