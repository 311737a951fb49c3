// The message texts reach the ANSI calls as Shift-JIS (code page 932) bytes
// (tests/support/sjis_messages.h holds them, encoded independently).
#include <gtest/gtest.h>

#include <string>

#include "app/messages.h"
#include "tests/support/sjis_messages.h"

namespace
{

struct TextCase {
    const char* row;
    const char* actual;
    const std::string& expected;
};

TEST(MessageTexts, AreShiftJisBytes)
{
    const TextCase cases[] = {
        {"T", g_szCaption, sjis::kCaption},
        {"M1", g_szRemoved, sjis::kRemoved},
        {"M2", g_szRemovedRestart, sjis::kRemovedRestart},
        {"M3", g_szNotInstalled, sjis::kNotInstalled},
        {"M4, first line", g_szNotRemoved, sjis::kNotRemoved},
        {"M4, last line", g_szNotRemovedLast, sjis::kNotRemovedLast},
        {"M5, first line", g_szPartlyRemoved, sjis::kPartlyRemoved},
        {"M4 and M5, count", g_szMoreLeft, sjis::kMoreLeftFormat},
        {"M5, last line", g_szPartlyRemovedLast, sjis::kPartlyRemovedLast},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, std::string(c.actual)) << c.row;
}

} // namespace
