// Detection on Windows 2000/XP, on the simulated machine: which OEM copies
// name the product, the removal list and its order, reading files that
// misbehave, and the content test itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "detect/plan.h"
#include "tests/support/removal_list.h"
#include "host/host.h"
#include "tests/detect/detect_support.h"
#include "tests/support/guarded.h"
#include "tests/support/product_rows.h"
#include "tests/detect/sim_seeder.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/win2000_machine.h"

namespace
{

using dt::kProductName;
using dt::Utf16;

const char kInf[] = "C:\\WINNT\\inf\\";

std::string Inf(const std::string& name)
{
    return kInf + name;
}

// The product's own INF files, F3 and F1, by their names in the INF folder.
const std::string kUsbInf = rows::FileName(rows::kF3);
const std::string kModemInf = rows::FileName(rows::kF1);

using win2000::Windows2000;

struct Outcome {
    DetectionVerdict verdict;
    std::vector<std::string> removal;
    size_t listBytes; // what the list's paths hold on the heap
};

// Detects with inst on m, which the caller has installed (sim::Scope) for as
// long as inst lives: its list's paths are the machine's memory.
Outcome Detect(sim::Machine& m, CRemovalPlan& inst, bool bNextPage = false)
{
    m.ClearRecord();
    Outcome o;
    if (bNextPage) {
        EXPECT_TRUE(inst.NextPageOnNt5());
        o.verdict = inst.Page().Count() != 0 ? 0x01 : 0;
    } else {
        o.verdict = inst.DetectOnNt5();
    }
    o.removal = RemovalList(inst);
    o.listBytes = RemovalListBytes(inst);
    EXPECT_TRUE(m.Writes().empty()) << "detection only reads";
    EXPECT_EQ(0, m.OpenFileHandles());
    EXPECT_EQ(RemovalListBytes(inst), m.bytesAllocated)
        << "every read buffer is released; the list's paths alone are held";
    return o;
}

Outcome Detect(sim::Machine& m)
{
    sim::Scope scope(m);
    CRemovalPlan inst;
    return Detect(m, inst);
}

struct FileCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // name in the INF folder, bytes
    DetectionVerdict verdict;
    std::vector<std::string> removal; // names in the INF folder
};

TEST(DetectOnNt5, OemCopiesAndTheProductsInfs)
{
    const std::string ansi = dt::ProductInf();
    const std::string lower = dt::ProductInf("kr420-bdx usb port adapter");
    const FileCase cases[] = {
        {"nothing", {}, 0, {}},
        {"an unrelated OEM copy", {{"oem0.inf", dt::OtherInf()}}, 0, {}},
        {"ANSI copy", {{"oem3.inf", ansi}}, 0x01, {"oem3.inf", "oem3.pnf"}},
        {"ANSI copy, name in lower case", {{"oem3.inf", lower}}, 0x01, {"oem3.inf", "oem3.pnf"}},
        {"UTF-16 copy with BOM",
         {{"oem3.inf", dt::WideProductInf()}},
         0x01,
         {"oem3.inf", "oem3.pnf"}},
        {"UTF-16 copy without BOM",
         {{"oem9.inf", dt::WideProductInf(dt::kProductDesc, false)}},
         0x01,
         {"oem9.inf", "oem9.pnf"}},
        {"UTF-16 copy, name in lower case",
         {{"oem3.inf", dt::WideProductInf("kr420-bdx usb port adapter")}},
         0,
         {}},
        // Every offset at which the name fits counts, the last one too.
        {"ANSI copy ending with the name",
         {{"oem3.inf", "Desc=" + std::string(kProductName)}},
         0x01,
         {"oem3.inf", "oem3.pnf"}},
        {"ANSI file that is only the name",
         {{"oem3.inf", kProductName}},
         0x01,
         {"oem3.inf", "oem3.pnf"}},
        {"ANSI file one character short", {{"oem3.inf", "KR420-BDX US"}}, 0, {}},
        {"UTF-16 copy ending with the name",
         {{"oem3.inf", Utf16("Desc=" + std::string(kProductName), true)}},
         0x01,
         {"oem3.inf", "oem3.pnf"}},
        {"UTF-16 file that is only the name",
         {{"oem3.inf", Utf16(kProductName, false)}},
         0x01,
         {"oem3.inf", "oem3.pnf"}},
        {"UTF-16 copy with the name at an odd offset",
         {{"oem3.inf", std::string("\xFF\xFEx", 3) + Utf16(kProductName, false) + "y"}},
         0x01,
         {"oem3.inf", "oem3.pnf"}},
        {"UTF-16 name cut short", {{"oem3.inf", Utf16("KR420-BDX US", true)}}, 0, {}},
        {"empty copy", {{"oem3.inf", ""}}, 0, {}},
        // OEM copies are numbered like "oem%d", never "%04d", and end at 255.
        {"first and last numbers",
         {{"oem0.inf", ansi}, {"oem255.inf", lower}},
         0x01,
         {"oem0.inf", "oem0.pnf", "oem255.inf", "oem255.pnf"}},
        {"padded number", {{"oem0005.inf", ansi}, {"oem05.inf", ansi}}, 0, {}},
        {"number above 255", {{"oem256.inf", ansi}, {"oem1000.inf", ansi}}, 0, {}},
        {"precompiled file without its INF", {{"oem4.pnf", ansi}}, 0, {}},
        {"USB INF alone", {{kUsbInf, ansi}}, 0x01, {kUsbInf}},
        {"modem INF alone", {{kModemInf, "[Version]\r\n"}}, 0x01, {kModemInf}},
        // OEM pairs by number, then the USB INF, then the modem INF; the
        // precompiled file is listed whether or not it is there.
        {"everything, in list order",
         {{kModemInf, ""},
          {kUsbInf, ""},
          {"oem12.inf", dt::OtherInf()},
          {"oem7.inf", dt::WideProductInf()},
          {"oem3.inf", lower},
          {"oem3.pnf", "PNF"}},
         0x01,
         {"oem3.inf", "oem3.pnf", "oem7.inf", "oem7.pnf", kUsbInf, kModemInf}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m = Windows2000();
        size_t largest = 0;
        for (const auto& f : c.files) {
            m.AddFile(Inf(f.first), f.second);
            largest = std::max(largest, f.second.size());
        }
        m.guardAllocations = true;
        Outcome o = Detect(m);
        EXPECT_EQ(c.verdict, o.verdict);
        std::vector<std::string> expected;
        for (const std::string& name : c.removal)
            expected.push_back(Inf(name));
        EXPECT_EQ(expected, o.removal);
        EXPECT_LE(m.peakBytesAllocated, largest + o.listBytes)
            << "one buffer at a time, as large as the file, besides the list's paths";
        for (const sim::Op& op : m.ops) {
            EXPECT_EQ(std::string::npos, op.path.find("oem256")) << op.Render();
            EXPECT_EQ(std::string::npos, op.path.find(".pnf")) << op.Render();
        }
    }
}

// The whole record for one matching copy: every number is tried in turn,
// and the one that opens is read whole into one buffer that goes back
// before the file is closed.
TEST(DetectOnNt5, RecordOfTheProbes)
{
    sim::Machine m = Windows2000();
    const std::string ansi = dt::ProductInf();
    m.AddFile(Inf("oem3.inf"), ansi);
    m.AddFile(Inf(kModemInf), "");
    Detect(m);
    const std::string size = std::to_string(ansi.size());
    std::vector<std::string> expected = {"GetWindowsDirectory -> 8 (260)"};
    for (int n = 0; n <= 255; ++n) {
        const std::string path = Inf("oem" + std::to_string(n) + ".inf");
        if (n != 3) {
            expected.push_back("OpenFileForRead " + path + " -> 0");
            continue;
        }
        expected.insert(expected.end(),
                        {"OpenFileForRead " + path + " -> 1", "GetFileSize " + path + " -> " + size,
                         "Alloc -> 1 (" + size + ")", "ReadFile " + path + " -> 1 (" + size + ")",
                         "IsTextUnicode -> 0 (" + size + ")", "Free -> 1",
                         "CloseFile " + path + " -> 1",
                         // The two paths listed, each in memory of its own.
                         "Alloc -> 1 (" + std::to_string(path.size() + 1) + ")",
                         "Alloc -> 1 (" + std::to_string(path.size() + 1) + ")"});
    }
    expected.push_back("GetFileAttributes " + Inf(kUsbInf) + " -> 2");
    expected.push_back("GetFileAttributes " + Inf(kModemInf) + " -> 0");
    expected.push_back("Alloc -> 1 (" + std::to_string(Inf(kModemInf).size() + 1) + ")");
    // The installation goes at the end of Detect, and its list's paths with it.
    expected.insert(expected.end(), 3, "Free -> 1");
    std::vector<std::string> record;
    for (const sim::Op& op : m.ops)
        record.push_back(op.Render() + (op.arg ? " (" + std::to_string(op.arg) + ")" : ""));
    EXPECT_EQ(expected, record);
}

// A copy that cannot be read whole is skipped; one read short is looked at
// only as far as it was read.
TEST(DetectOnNt5, CopyThatCannotBeReadIsSkipped)
{
    // The name takes bytes 100 to 112 of oem6.inf; oem8.inf, read after
    // it, is small and whole.
    const std::string bytes = std::string(100, ';') + kProductName + std::string(40, ';');
    struct {
        const char* name;
        void (*fault)(sim::Machine&, sim::File&);
        bool found;
    } cases[] = {
        {"no fault", [](sim::Machine&, sim::File&) {}, true},
        {"size cannot be taken", [](sim::Machine&, sim::File& f) { f.sizeFails = true; }, false},
        {"no buffer", [](sim::Machine& m, sim::File&) { m.allocFailAbove = 50; }, false},
        {"read fails", [](sim::Machine&, sim::File& f) { f.readFails = true; }, false},
        {"read stops before the name", [](sim::Machine&, sim::File& f) { f.shortRead = 100; },
         false},
        {"read stops one byte short of the name's end",
         [](sim::Machine&, sim::File& f) { f.shortRead = 112; }, false},
        {"read stops right after the name", [](sim::Machine&, sim::File& f) { f.shortRead = 113; },
         true},
        {"cannot be opened", [](sim::Machine&, sim::File& f) { f.openDenied = true; }, false},
        {"held open by another program", [](sim::Machine&, sim::File& f) { f.heldOpen = true; },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m = Windows2000();
        m.guardAllocations = true;
        // Bytes beyond what was read are whatever the heap held before.
        m.staleHeapBytes = std::string(kProductName) + " ";
        c.fault(m, m.AddFile(Inf("oem6.inf"), bytes));
        m.AddFile(Inf("oem8.inf"), "Desc=" + std::string(kProductName));
        Outcome o = Detect(m);
        std::vector<std::string> expected;
        if (c.found)
            expected = {Inf("oem6.inf"), Inf("oem6.pnf")};
        expected.insert(expected.end(), {Inf("oem8.inf"), Inf("oem8.pnf")});
        EXPECT_EQ(expected, o.removal) << "the next copy is read all the same";
    }
}

// Files of 0 to 30 bytes in buffers that end against a no-access page: the
// name, where it fits, is their last bytes.
TEST(DetectOnNt5, ShortFilesAreNotReadPastTheirEnd)
{
    const std::string ansiTail = std::string(30, '.') + kProductName;
    const std::string wideTail = Utf16(std::string(15, '.') + kProductName, false);
    for (size_t size = 0; size <= 30; ++size) {
        for (int unicode = 0; unicode < 2; ++unicode) {
            SCOPED_TRACE(std::to_string(size) + (unicode ? " bytes, UTF-16" : " bytes, ANSI"));
            const std::string& tail = unicode ? wideTail : ansiTail;
            sim::Machine m = Windows2000();
            m.guardAllocations = true;
            m.isTextUnicodeOverride = unicode;
            m.AddFile(Inf("oem1.inf"), tail.substr(tail.size() - size));
            bool fits = size >= (unicode ? 26u : 13u);
            EXPECT_EQ(fits ? 0x01 : 0, Detect(m).verdict);
        }
    }
}

// The OEM numbers whose copies a pass opened, in the order it opened them.
std::vector<int> OemNumbersOpened(const sim::Machine& m)
{
    std::vector<int> numbers;
    for (const sim::Op& op : m.ops)
        if (op.call == "OpenFileForRead")
            numbers.push_back(std::stoi(op.path.substr(std::string(kInf).size() + 3)));
    return numbers;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> r;
    for (int n = first; n <= last; ++n)
        r.push_back(n);
    return r;
}

// Each matching copy takes two slots of 260: a page stops where the list is
// full, and the next one goes on after the last number listed, so that no
// copy is opened twice; only the page that gets past oem255 with room left
// looks at the product's own INF files, and it is the last.
TEST(DetectOnNt5, PagesStopAtAFullListAndGoOnFromThere)
{
    const struct {
        const char* name;
        int firstMatch, lastMatch; // matching copies oemFIRST to oemLAST
        bool ownInfs;              // the own INF files, F3 and F1, are there
        bool second;               // the second page; else the first
        std::vector<int> opened;
        unsigned count;
        std::string first, last; // of the list, names in the INF folder
        bool more;               // another page follows
    } cases[] = {
        {"256 copies, first page: full at oem129", 0, 255, true, false, Range(0, 129), 260,
         "oem0.inf", "oem129.pnf", true},
        {"256 copies, second page: the rest and the own INFs", 0, 255, true, true, Range(130, 255),
         254, "oem130.inf", kModemInf, false},
        {"129 copies and the own INFs fill one page exactly", 0, 128, true, false, Range(0, 255),
         260, "oem0.inf", kModemInf, false},
        {"130 copies up to oem255: full at the last number", 126, 255, true, false, Range(0, 255),
         260, "oem126.inf", "oem255.pnf", true},
        {"... and the page after it holds the own INFs alone",
         126,
         255,
         true,
         true,
         {},
         2,
         kUsbInf,
         kModemInf,
         false},
        {"a page after oem255 that finds nothing", 126, 255, false, true, {}, 0, "", "", false},
        {"130 copies and the own INFs: full at oem129, own INFs not yet", 0, 129, true, false,
         Range(0, 129), 260, "oem0.inf", "oem129.pnf", true},
    };
    const std::string ansi = dt::ProductInf();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m = Windows2000();
        for (int n = c.firstMatch; n <= c.lastMatch; ++n)
            m.AddFile(Inf("oem" + std::to_string(n) + ".inf"), ansi);
        for (int n = 0; n < c.firstMatch; ++n)
            m.AddFile(Inf("oem" + std::to_string(n) + ".inf"), dt::OtherInf());
        if (c.ownInfs) {
            m.AddFile(Inf(kUsbInf), ansi);
            m.AddFile(Inf(kModemInf), ansi);
        }
        sim::Scope scope(m);
        CRemovalPlan inst;
        if (c.second)
            inst.DetectOnNt5();
        Outcome o = Detect(m, inst, c.second);
        EXPECT_EQ(c.count != 0 ? 0x01 : 0, o.verdict);
        EXPECT_EQ(c.opened, OemNumbersOpened(m));
        EXPECT_EQ(c.more ? 0u : 2u, m.Calls({"GetFileAttributes"}).size())
            << "the own INF files are looked at in the last page only";
        ASSERT_EQ(c.count, inst.Page().Count());
        if (c.count != 0) {
            EXPECT_EQ(Inf(c.first), o.removal.front());
            EXPECT_EQ(Inf(c.last), o.removal.back());
        }
        m.ClearRecord();
        EXPECT_EQ(c.more, inst.NextPageOnNt5());
        if (!c.more) {
            EXPECT_TRUE(m.ops.empty()) << "nothing read after the last page";
        }
    }
}

// A list that has no room for a pair takes none: it never goes past its
// last slot, and an OEM copy never goes in without its precompiled file.
TEST(RemovalList, NeverGoesPastItsLastSlot)
{
    sim::Machine m = Windows2000();
    sim::Scope scope(m);
    CRemovalList list;
    for (unsigned i = 0; i + 1 < CRemovalList::kSlots; ++i)
        ASSERT_TRUE(list.Append("C:\\earlier"));
    EXPECT_FALSE(list.HasRoom(2));
    EXPECT_FALSE(list.Append("C:\\a.inf", "C:\\a.pnf"));
    EXPECT_EQ(CRemovalList::kSlots - 1, list.Count()) << "neither of a pair";
    EXPECT_TRUE(list.Append("C:\\last.inf"));
    EXPECT_FALSE(list.Append("C:\\beyond.inf"));
    EXPECT_EQ(CRemovalList::kSlots, list.Count());
    EXPECT_STREQ("C:\\last.inf", list.Item(CRemovalList::kSlots - 1));
}

TEST(DetectOnNt5, WindowsDirectoryThatLeavesNoRoomIsAbsent)
{
    const std::string ansi = dt::ProductInf();
    // 246 characters: "\inf\oem9.inf" (13) fits, "\inf\oem10.inf" does not, and
    // F3 below it ("\inf\" and its name, 17) does not either.
    const std::string windows = "C:\\" + std::string(243, 'W');
    sim::Machine m = Windows2000();
    m.windowsDir = windows;
    m.AddFile(windows + "\\inf\\oem9.inf", ansi);
    m.AddFile((windows + "\\inf\\oem10.inf").substr(0, 259), ansi);
    m.AddFile((windows + "\\inf\\oem100.inf").substr(0, 259), ansi);
    m.AddFile(rows::Below(windows, rows::kF3).substr(0, 259), ansi);
    Outcome o = Detect(m);
    EXPECT_EQ(std::vector<std::string>({windows + "\\inf\\oem9.inf", windows + "\\inf\\oem9.pnf"}),
              o.removal);
    EXPECT_EQ(10u, m.Calls({"OpenFileForRead"}).size()) << "oem0 to oem9 only";
    EXPECT_TRUE(m.Calls({"GetFileAttributes"}).empty());

    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        sim::Machine none = Windows2000();
        if (variant == 0)
            none.windowsDirFails = true;
        else if (variant == 1)
            none.windowsDir = "C:\\" + std::string(257, 'W'); // does not fit its buffer
        else
            none.windowsDir = "C:\\" + std::string(253, 'W'); // "\inf" does not fit
        none.AddFile(none.windowsDir + "\\inf\\oem1.inf", ansi);
        none.AddFile(rows::Below(none.windowsDir, rows::kF1), ansi);
        Outcome o2 = Detect(none);
        EXPECT_EQ(0, o2.verdict);
        EXPECT_TRUE(o2.removal.empty());
        EXPECT_EQ(1u, none.ops.size()) << "nothing but the directory is asked";
    }
}

struct ContentCase {
    const char* name;
    std::string bytes;
    int isTextUnicode; // the system's answer
    bool names;
};

TEST(ContainsProductName, ComparesByTheSystemsReadingOfTheText)
{
    const std::string wide = Utf16(kProductName, false);
    const std::string kMark = "\xff\xfe";
    const ContentCase cases[] = {
        {"ANSI", "x" + std::string(kProductName) + "x", 0, true},
        {"ANSI, mixed case", "Kr420-bDx UsB", 0, true},
        {"ANSI beside Shift-JIS", "\x83\x4b" + std::string(kProductName) + "\x83\x4b", 0, true},
        {"ANSI with a zero inside", std::string("KR420-BDX\0USB", 13), 0, false},
        {"ANSI with a Shift-JIS blank", "KR420-BDX\x81\x40USB", 0, false},
        {"ANSI, dash next to its folded neighbour", "KR420\rBDX USB", 0, false},
        {"UTF-16 at an even offset", "ab" + wide + "cd", 1, true},
        {"UTF-16 at an odd offset", "a" + wide + "bcd", 1, true},
        {"UTF-16 at an odd offset, at the end", "abc" + wide, 1, true},
        {"UTF-16 in lower case", Utf16("kr420-bdx usb", false), 1, false},
        {"UTF-16, one letter in lower case", Utf16("KR420-BDX USb", false), 1, false},
        {"UTF-16 name read as ANSI text", wide, 0, false},
        {"ANSI name in a file taken for UTF-16", "xx" + std::string(kProductName) + "x", 1, false},
        // Only exactly 1 makes the file UTF-16.
        {"UTF-16 answer other than 1", wide, 2, false},
        {"ANSI name, answer other than 1", std::string(kProductName) + "x", 2, true},
        // IsTextUnicode refuses every odd length; the byte-order mark says
        // UTF-16 all the same, and the odd last byte is not read.
        {"the mark, the name, a stray last byte", kMark + wide + "\r\x1a", 0, true},
        {"the mark, the name at an odd offset, a stray byte", kMark + "a" + wide + "\x1a\x1a", 0,
         true},
        {"the mark, the name in lower case, a stray byte",
         kMark + Utf16("kr420-bdx usb", false) + "\x1a", 0, false},
        {"the mark, the name ending on the odd last byte", kMark + "a" + wide, 0, false},
        {"the mark before the name in ANSI", kMark + std::string(kProductName) + "x", 0, false},
        {"the mark, even length, the system's no", kMark + wide, 0, true},
        {"the mark's bytes swapped: no mark", "\xfe\xff" + wide + "\x1a", 0, false},
        {"the mark alone", kMark, 0, false},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        m.isTextUnicodeOverride = c.isTextUnicode;
        sim::Scope scope(m);
        GuardedBuffer buf(c.bytes.size(), c.bytes);
        CRemovalPlan inst;
        EXPECT_EQ(c.names, inst.ContainsProductName(buf.data(), c.bytes.size()));
        EXPECT_EQ(std::vector<std::string>({"IsTextUnicode -> " + std::to_string(c.isTextUnicode)}),
                  m.Calls({"IsTextUnicode"}));
    }
}

// The cases that the Wine test runs with the Win32 host: the simulated
// machine must give the same outcome.
TEST(DetectOnNt5, IntegrationCasesOnTheSimulatedMachine)
{
    for (const itest::Case& c : itest::Windows2000Cases()) {
        SCOPED_TRACE(c.name);
        sim::Machine m = Windows2000();
        m.windowsDir = "C:\\windows";
        itest::SimSeeder seeder(m);
        itest::ExpectOutcome(c, seeder, true);
        EXPECT_TRUE(m.Writes().empty());
    }
}

} // namespace

namespace
{

// The list's paths take their memory from the host like every other block:
// when the heap gives none, a path is not listed, and neither is half of a
// pair; nothing is held afterwards.
// A file found whose path the heap cannot hold is not listed, but counted:
// the product is there all the same, and the file is never deleted.
TEST(DetectOnNt5, APathTheHeapCannotHoldIsNotListedButCounted)
{
    sim::Machine m = Windows2000();
    m.AddFile(Inf(kUsbInf), "[Version]\r\n");
    m.AddFile(Inf(kModemInf), "[Version]\r\n");
    m.allocFailAbove = 0;
    sim::Scope scope(m);
    {
        CRemovalPlan inst;
        Outcome o = Detect(m, inst);
        EXPECT_EQ(0x01, o.verdict) << "found, though not listed";
        EXPECT_TRUE(o.removal.empty());
        EXPECT_EQ(2u, inst.Page().Unlisted());
        EXPECT_EQ(0u, m.bytesAllocated);
    }
    m.allocFailAbove = -1;
    CRemovalPlan inst;
    EXPECT_EQ(0x01, Detect(m, inst).verdict) << "with memory, both are listed";
    EXPECT_EQ(2u, inst.Page().Count());
    EXPECT_EQ(0u, inst.Page().Unlisted());
}

} // namespace
