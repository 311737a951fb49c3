// The texts of every language as the program loads them from its own
// resources (res/lang/*.rc, linked into this test program as into the exe):
// each in the bytes of its code page, the Japanese in the Shift-JIS that
// Python's cp932 codec gives (tests/support/box_texts.py), not in what the
// program's own conversion gives; and which language a code page gets.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "app/messages.h"
#include "framework/resources.h"
#include "res/resource.h"
#include "tests/support/box_texts.h"

namespace
{

TEST(Languages, EachLoadsEveryTextInTheBytesOfItsCodePage)
{
    for (const lang::Texts& l : lang::kAll) {
        SCOPED_TRACE(l.name);
        const Language& language = LanguageForCodePage(l.codePage);
        EXPECT_EQ(l.language, language.wLanguage);
        const TextTable t(language);
        const struct {
            const char* row;
            const char* actual;
            const std::string* expected;
        } cases[] = {
            {"T", t.pszCaption, l.caption},
            {"M1", t.pszRemoved, l.removed},
            {"M2", t.pszRemovedRestart, l.removedRestart},
            {"M3", t.pszNotInstalled, l.notInstalled},
            {"M4 header", t.pszNotRemoved, l.notRemoved},
            {"M4 advice", t.pszNotRemovedAdvice, l.notRemovedAdvice},
            {"M5 header", t.pszPartlyRemoved, l.partlyRemoved},
            {"M5 advice", t.pszPartlyRemovedAdvice, l.partlyRemovedAdvice},
            {"item mark", t.pszItem, l.item},
            {"count", t.pszMoreLeft, l.moreLeftFormat},
            {"usage", t.pszUsage, l.usage},
        };
        for (const auto& c : cases) {
            ASSERT_NE(nullptr, c.actual) << c.row;
            EXPECT_EQ(*c.expected, std::string(c.actual)) << c.row;
        }
    }
}

TEST(Languages, ACodePageGetsItsOwnLanguageAndAnyOtherTheLast)
{
    std::set<UINT> claimed;
    LANGID everyOther = 0;
    for (const lang::Texts& l : lang::kAll) {
        if (l.everyOtherCodePage) {
            everyOther = l.language;
            continue;
        }
        claimed.insert(l.codePage);
        EXPECT_EQ(l.language, LanguageForCodePage(l.codePage).wLanguage) << l.name;
    }
    ASSERT_NE(0, everyOther);
    // Western, DOS, Chinese, Korean, Cyrillic, UTF-8, CP_ACP itself, and 932
    // with a bit above the code page's 16.
    const UINT others[] = {1252, 437, 936, 949, 950, 1251, 65001, 0, 0x10000 + 932};
    for (UINT codePage : others) {
        if (claimed.count(codePage) != 0)
            continue;
        EXPECT_EQ(everyOther, LanguageForCodePage(codePage).wLanguage) << codePage;
    }
}

// The room a block is loaded into: texts go in one after the other while
// they fit with their zero, and each one after is "" (never a cut text).
TEST(Languages, TextsThatDoNotFitTheRoomAreEmpty)
{
    const Language& japanese = LanguageForCodePage(sjis::kCodePage);
    const std::string caption = sjis::kCaption, removed = sjis::kRemoved;
    const struct {
        const char* name;
        unsigned cbRoom;
        bool captionThere, removedThere;
    } cases[] = {
        {"only the empty text", 1, false, false},
        {"the caption one byte short", unsigned(caption.size()) + 1, false, false},
        {"the caption exactly", unsigned(caption.size()) + 2, true, false},
        {"M1 one byte short", unsigned(caption.size() + removed.size()) + 2, true, false},
        {"M1 exactly", unsigned(caption.size() + removed.size()) + 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char room[256];
        std::memset(room, 'x', sizeof(room));
        const char* texts[kStringsPerBlock];
        LoadStringBlockIn(1, japanese.wLanguage, japanese.nCodePage, texts, room, c.cbRoom);
        EXPECT_EQ(c.captionThere ? caption : "", std::string(texts[IDS_CAPTION]));
        EXPECT_EQ(c.removedThere ? removed : "", std::string(texts[IDS_REMOVED]));
        EXPECT_EQ('x', room[c.cbRoom]) << "written past the room";
        EXPECT_EQ("", std::string(texts[0])) << "id 0 is not in the table";
    }
}

TEST(Languages, ALanguageTheProgramLacksLoadsEmptyTexts)
{
    char room[64];
    const char* texts[kStringsPerBlock];
    LoadStringBlockIn(1, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), CP_ACP, texts, room,
                      sizeof(room));
    for (const char* text : texts)
        EXPECT_EQ("", std::string(text));
}

} // namespace
