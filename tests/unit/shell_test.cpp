// The shell: host classification over real GetVersion values, and the
// runtime routines the product carries in place of a C library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/os_kind.h"
#include "runtime/rt.h"
#include "tests/support/windows_versions.h"

namespace
{

struct HostCase {
    const char* name;
    // Packed as GetVersion returns it: major version in the low byte, minor in the next, and bit
    // 31 set on the Windows 9x family and Win32s. So 0xC3B60004 is major 4, minor 0 with bit 31.
    DWORD version;
    int kind;
};

// Packed values as the systems (and Wine's emulation of them) return them.
const HostCase kHosts[] = {
    {"Windows 95", winver::kWin95, OS_WIN9X},
    {"Windows 95 OSR2", 0xC3B60004, OS_WIN9X},
    {"Windows 98", winver::kWin98, OS_WIN9X},
    {"Windows 98 SE", 0xC8A20A04, OS_WIN9X},
    {"Windows Me", winver::kWinMe, OS_WIN9X},
    {"Win32s on Windows 3.1", 0x80000A03, OS_OTHER},
    {"Windows NT 3.51", 0x04210333, OS_OTHER},
    {"Windows NT 4.0", winver::kNt4, OS_OTHER},
    {"Windows 2000", winver::kWin2000, OS_NT5},
    {"Windows XP", winver::kWinXp, OS_NT5},
    {"Windows Server 2003", 0x0ECE0205, OS_NT5},
    {"Windows Vista", 0x17700006, OS_OTHER},
    {"Windows 10 without manifest", winver::kWin10NoManifest, OS_OTHER},
    {"Windows 10", 0x4A61000A, OS_OTHER},
    {"major 5 with bit 31 set", 0x80000005, OS_NT5},
    {"major 4, minor 90 without bit 31", 0x00005A04, OS_OTHER},
};

// The rows pin which fields decide: major 4 needs bit 31 to count as OS_WIN9X, major 5 gives
// OS_NT5 whether or not the bit is set, and major 3 stays OS_OTHER even with it.
TEST(ClassifyHost, EveryKnownWindows)
{
    for (const HostCase& c : kHosts)
        EXPECT_EQ(c.kind, ClassifyHost(c.version))
            << c.name << " (" << std::hex << c.version << ")";
}

TEST(RtFormat, ConversionsTheProgramUses)
{
    char buf[64];
    // The result is the text length without the terminator. The 4 in %04d is a minimum width, so
    // 12345 below keeps its five digits.
    EXPECT_EQ(4, RtFormat(buf, sizeof(buf), "%04d", 5));
    EXPECT_STREQ("0005", buf);
    EXPECT_EQ(4, RtFormat(buf, sizeof(buf), "%04d", 255));
    EXPECT_STREQ("0255", buf);
    EXPECT_EQ(5, RtFormat(buf, sizeof(buf), "%04d", 12345));
    EXPECT_STREQ("12345", buf);
    RtFormat(buf, sizeof(buf), "%s\\oem%d.inf", "C:\\WINDOWS\\inf", 0);
    EXPECT_STREQ("C:\\WINDOWS\\inf\\oem0.inf", buf);
    // 4000000000 is above the int maximum, so this fails if %u reads its argument as signed.
    RtFormat(buf, sizeof(buf), "%d|%d|%u|%%", -7, 2147483647, 4000000000u);
    EXPECT_STREQ("-7|2147483647|4000000000|%", buf);
    // The smallest int has no positive counterpart in int, so a plain negation before extracting
    // digits would overflow.
    RtFormat(buf, sizeof(buf), "%d", static_cast<int>(0x80000000u));
    EXPECT_STREQ("-2147483648", buf);
}

TEST(RtFormat, ATextThatDoesNotFitIsNeverTruncated)
{
    char buf[8];
    // The filler leaves no zero byte behind, so the terminator found below must come from
    // RtFormat.
    std::memset(buf, 'x', sizeof(buf));
    // Seven characters plus the terminator fill the eight bytes exactly; one more character gives
    // -1 and an empty string, not a shortened one.
    EXPECT_EQ(7, RtFormat(buf, sizeof(buf), "%s", "1234567"));
    EXPECT_STREQ("1234567", buf);
    EXPECT_EQ(-1, RtFormat(buf, sizeof(buf), "%s", "12345678"));
    EXPECT_STREQ("", buf);
    EXPECT_EQ(-1, RtFormat(buf, sizeof(buf), "abc%04d", 12345));
    EXPECT_STREQ("", buf);
    // With size 0 there is no room even for the terminator, so empty text fails too.
    EXPECT_EQ(-1, RtFormat(buf, 0, "%s", ""));
    EXPECT_EQ(-1, RtFormat(buf, sizeof(buf), "%x", 1)) << "unknown conversions are refused";
    EXPECT_EQ(-1, RtFormat(buf, sizeof(buf), "%", 1));
    char one[1] = {'x'};
    EXPECT_EQ(0, RtFormat(one, sizeof(one), ""));
    EXPECT_EQ('\0', one[0]);
}

// Pairs such as [ and { differ by 0x20, just like A and a, so folding by that bit without a range
// check would wrongly match them.
TEST(RtStrNICmp, FoldsOnlyAToZ)
{
    struct Case {
        const char* a;
        const char* b;
        size_t n;
        bool equal;
    } cases[] = {
        {"KR420-BDX USB Port Adapter", "kr420-bdx usb port adapter", 26, true},
        {"KR420-BDX USB Port Adapter and more", "KR420-BDX USB Port Adapter", 26, true},
        {"KR420-BDX USB Port Adapte", "KR420-BDX USB Port Adapter", 26, false},
        {"abc", "abc", 10, true},
        {"abc", "abcd", 10, false},
        {"", "", 5, true},
        {"x", "y", 0, true},
        // Shift-JIS bytes and the characters next to A-Z are compared as they are.
        {"\x82\xa0", "\x82\xc0", 2, false},
        {"@[`{", "@[`{", 4, true},
        {"[", "{", 1, false},
        {"\xc1", "\xe1", 1, false}, // no folding beyond ASCII
        {"QLMB-207 USB", "QLMB USB Port Adapter", 21, false},
    };
    // Only equality is checked; the sign of a nonzero result is left open.
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, RtStrNICmp(c.a, c.b, c.n) == 0) << c.a << " / " << c.b << " / " << c.n;
}

TEST(RtCopyString, RefusesWhatDoesNotFit)
{
    char buf[4];
    EXPECT_TRUE(RtCopyString(buf, sizeof(buf), "NO"));
    EXPECT_STREQ("NO", buf);
    // Four characters need five bytes; the refusal also clears the earlier "NO".
    EXPECT_FALSE(RtCopyString(buf, sizeof(buf), "four"));
    EXPECT_STREQ("", buf);
}

} // namespace
