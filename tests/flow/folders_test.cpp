// A folder that bears the name of one of the product's files, with a file
// inside, is not that file: detection, the look for what is left of the
// product, the deletion and the look after it pass it over on both lines of
// Windows. Nothing of it or in it is deleted, its attributes stay, and no box
// names it (the user told to delete it would delete what it holds).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/uninst_dlg.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/box_texts.h"
#include "tests/support/press.h"
#include "tests/support/win2000_machine.h"
#include "tests/support/win9x_machine.h"

namespace
{

using namespace win9x;

const char kOem4Inf[] = "C:\\WINNT\\inf\\oem4.inf";
const char kOem4Pnf[] = "C:\\WINNT\\inf\\oem4.pnf";
const std::string kNtUsbInf = Below(win2000::kWindows, kF3);

// What the folder holds, looked at before and after.
const char kInner[] = "\\setup.txt";
const char kInnerBytes[] = "kept";

void AddFolderWithFile(sim::Machine& m, const std::string& folder, DWORD others = 0)
{
    m.AddFile(folder + kInner, kInnerBytes);
    m.AddFolder(folder) |= others;
}

void Win98(sim::Machine& m)
{
    SeedBystanders(m);
}

void Win98VxdInstall(sim::Machine& m)
{
    SeedBystanders(m);
    SeedVxdInstall(m);
}

void Win2000(sim::Machine& m)
{
    win2000::SeedWindows2000(m);
}

void Win2000OemCopy(sim::Machine& m)
{
    Win2000(m);
    m.AddFile(kOem4Inf, "[Strings]\r\nDevDesc=\"KR420-BDX USB Port Adapter\"\r\n");
}

// The VxD install without one of its files, whose place a folder takes.
template <const char* kPath> void Win98VxdInstallWithout(sim::Machine& m)
{
    Win98VxdInstall(m);
    DWORD error;
    m.DeleteFile(kPath, &error);
}

// The VxD removal on SeedVxdInstall with the file at path replaced by a
// folder: it is not tried.
Seq VxdRemovalWithout(const std::string& path)
{
    return Without(VxdRemoval(), {Del(path)});
}

struct FolderCase {
    const char* name;
    OsKind osKind;
    void (*seed)(sim::Machine&);
    const char* folder; // where the folder stands in place of the product's file
    DWORD others;       // its attributes besides FILE_ATTRIBUTE_DIRECTORY
    Seq writes;         // every deletion and attribute change, in order
    std::string text;   // the one box
};

const std::vector<FolderCase>& Cases()
{
    static const std::vector<FolderCase> cases = {
        // Windows 95/98/Me: the modem INF alone marks an installation, the
        // others count in the look for what is left; M3 as on a clean
        // machine, or M2 as if the file were gone.
        {"Win98 modem INF folder alone", OS_WIN9X, Win98, kF1, 0, {}, sjis::kNotInstalled},
        {"Win98 USB INF folder alone", OS_WIN9X, Win98, kF3, 0, {}, sjis::kNotInstalled},
        {"Win98 shared driver folder alone, no sibling",
         OS_WIN9X,
         Win98,
         kF7,
         0,
         {},
         sjis::kNotInstalled},
        {"Win98 VxD install, its PNF a folder", OS_WIN9X, Win98VxdInstallWithout<kF2>, kF2, 0,
         VxdRemovalWithout(kF2), sjis::kRemovedRestart},
        {"Win98 VxD install, its INF copy a read-only hidden folder", OS_WIN9X,
         Win98VxdInstallWithout<kF4>, kF4, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN,
         VxdRemovalWithout(kF4), sjis::kRemovedRestart},
        {"Win98 VxD install, a shared driver a read-only folder", OS_WIN9X,
         Win98VxdInstallWithout<kF8>, kF8, FILE_ATTRIBUTE_READONLY, VxdRemovalWithout(kF8),
         sjis::kRemovedRestart},
        // Windows 2000/XP: an OEM copy's .pnf is listed whether or not it
        // exists; the product's own INF only when it is there.
        {"Win2000 OEM copy, its .pnf a read-only folder",
         OS_NT5,
         Win2000OemCopy,
         kOem4Pnf,
         FILE_ATTRIBUTE_READONLY,
         {Del(kOem4Inf)},
         sjis::kRemoved},
        {"Win2000 USB INF folder alone",
         OS_NT5,
         Win2000,
         kNtUsbInf.c_str(),
         0,
         {},
         sjis::kNotInstalled},
    };
    return cases;
}

TEST(FolderOfAProductFilesName, IsPassedOverAndKept)
{
    for (const FolderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        sim::Scope scope(m);
        c.seed(m);
        AddFolderWithFile(m, c.folder, c.others);
        ASSERT_FALSE(m.FileExists(c.folder));
        m.boxAnswers = {IDCANCEL};

        EXPECT_EQ(c.text, PressAndRead(m, c.osKind));
        EXPECT_EQ(c.writes, m.Writes());
        EXPECT_EQ(0, m.restartRequests);

        // The folder, its attributes and what it holds are as they were.
        EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY | c.others, m.FolderAttributes(c.folder));
        const sim::File* inner = m.FindFile(std::string(c.folder) + kInner);
        ASSERT_NE(nullptr, inner);
        EXPECT_EQ(kInnerBytes, inner->bytes);
        EXPECT_FALSE(inner->readOnly);
        EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE), inner->attributes);
        // Nothing below the folder is even looked at.
        const std::string below = sim::Fold(std::string(c.folder) + "\\");
        for (const sim::Op& op : m.ops)
            EXPECT_NE(0, sim::Fold(op.path).compare(0, below.size(), below)) << op.Render();
    }
}

} // namespace
