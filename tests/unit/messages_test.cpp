// The tables of texts: the Japanese one as the Shift-JIS (code page 932)
// bytes the ANSI calls must receive (encoded independently, from the tests'
// own table tests/support/box_texts.json), the English one in ASCII, and
// which of them a code page gets.
#include <gtest/gtest.h>

#include <string>

#include "app/messages.h"
#include "tests/support/box_texts.h"

namespace
{

struct TextCase {
    const char* row;
    const char* actual;
    const std::string* expected; // NULL: the table leaves it to the dialog template
};

TEST(TextTables, HoldEveryTextOfTheirLanguage)
{
    const TextTable& ja = g_japaneseTexts;
    const TextTable& en = g_englishTexts;
    const TextCase cases[] = {
        {"ja T", ja.pszCaption, &sjis::kCaption},
        {"ja yes", ja.apszControls[0], nullptr},
        {"ja no", ja.apszControls[1], nullptr},
        {"ja dialog line 1", ja.apszControls[2], nullptr},
        {"ja dialog line 2", ja.apszControls[3], nullptr},
        {"ja M1", ja.pszRemoved, &sjis::kRemoved},
        {"ja M2", ja.pszRemovedRestart, &sjis::kRemovedRestart},
        {"ja M3", ja.pszNotInstalled, &sjis::kNotInstalled},
        {"ja M4 header", ja.pszNotRemoved, &sjis::kNotRemoved},
        {"ja M4 advice", ja.pszNotRemovedAdvice, &sjis::kNotRemovedAdvice},
        {"ja M5 header", ja.pszPartlyRemoved, &sjis::kPartlyRemoved},
        {"ja M5 advice", ja.pszPartlyRemovedAdvice, &sjis::kPartlyRemovedAdvice},
        {"ja item mark", ja.pszItem, &sjis::kItem},
        {"ja count", ja.pszMoreLeft, &sjis::kMoreLeftFormat},
        {"ja usage", g_szUsage, &sjis::kUsage},
        {"en T", en.pszCaption, &english::kCaption},
        {"en yes", en.apszControls[0], &english::kYes},
        {"en no", en.apszControls[1], &english::kNo},
        {"en dialog line 1", en.apszControls[2], &english::kConfirm},
        {"en dialog line 2", en.apszControls[3], &english::kQuestion},
        {"en M1", en.pszRemoved, &english::kRemoved},
        {"en M2", en.pszRemovedRestart, &english::kRemovedRestart},
        {"en M3", en.pszNotInstalled, &english::kNotInstalled},
        {"en M4 header", en.pszNotRemoved, &english::kNotRemoved},
        {"en M4 advice", en.pszNotRemovedAdvice, &english::kNotRemovedAdvice},
        {"en M5 header", en.pszPartlyRemoved, &english::kPartlyRemoved},
        {"en M5 advice", en.pszPartlyRemovedAdvice, &english::kPartlyRemovedAdvice},
        {"en item mark", en.pszItem, &english::kItem},
        {"en count", en.pszMoreLeft, &english::kMoreLeftFormat},
        {"en usage", g_szUsageEnglish, &english::kUsage},
    };
    for (const TextCase& c : cases) {
        if (c.expected == nullptr) {
            EXPECT_EQ(nullptr, c.actual) << c.row;
            continue;
        }
        ASSERT_NE(nullptr, c.actual) << c.row;
        EXPECT_EQ(*c.expected, std::string(c.actual)) << c.row;
        if (c.row[0] == 'e') {
            // Shown through any ANSI code page as it is.
            for (unsigned char ch : std::string(c.actual))
                EXPECT_TRUE(ch >= 0x20 || ch == '\r' || ch == '\n')
                    << c.row << ": control byte " << int(ch);
            for (unsigned char ch : std::string(c.actual))
                EXPECT_LT(ch, 0x80) << c.row << ": not ASCII";
        }
    }
}

TEST(TextTables, JapaneseOnlyOnCodePage932)
{
    const struct {
        UINT codePage;
        const TextTable* expected;
    } cases[] = {
        {932, &g_japaneseTexts},          {1252, &g_englishTexts},  {437, &g_englishTexts},
        {936, &g_englishTexts},           {949, &g_englishTexts},   {950, &g_englishTexts},
        {1251, &g_englishTexts},          {65001, &g_englishTexts}, {0, &g_englishTexts},
        {0x10000 + 932, &g_englishTexts},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, &TextsForCodePage(c.codePage)) << c.codePage;
        // The usage box speaks the language of its caption.
        EXPECT_STREQ(c.expected == &g_japaneseTexts ? g_szUsage : g_szUsageEnglish,
                     UsageTextForCodePage(c.codePage))
            << c.codePage;
    }
}

} // namespace
