// The skip-based scan against the plain per-offset rule: every length from 0
// to 64 with the text at every offset (odd ones too), adversarial fills that
// defeat skips, random buffers over the text's own bytes and over bytes that
// share its table entries, texts and forms in turn against the tables kept
// between calls, and the text at the end of long skipping runs.
// Every buffer lies against a no-access page on one side, so a read outside
// it faults. The seed is fixed (KR420_SEED overrides it) and printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "detect/plan.h"
#include "detect/footprint.h"
#include "detect/name_scan.h"
#include "tests/support/guarded.h"
#include "tests/support/seed.h"
#include "tests/support/text.h"
#include "tests/perf/inf_text.h"
#include "tests/perf/plain_rule.h"
#include "tests/sim/sim_machine.h"

namespace
{

using text::Utf16;

// 127 characters, the most a text may have: the longest distances, 252
// bytes in UTF-16, still fit the scan's table.
std::string LongestText()
{
    std::string s;
    while (s.size() < 126)
        s += "x-";
    return s + "y";
}

// The product's own text, and texts whose repeats, letters of both cases and
// neighbours of the letter ranges make a wrong shift table show.
const std::vector<std::string>& Texts()
{
    static const std::vector<std::string> texts = {
        std::string(fp::SearchPattern, fp::kSearchPatternChars),
        "Zz",
        "a-A", // three characters: the key bytes are closer than in a longer text
        "aaaa",
        "aBaBa",
        "abcab",
        "abcabcab", // the key pair, its last and fourth-last characters, comes twice
        "KKKKR",
        "@[`{",          // the bytes next to A-Z and a-z, which do not fold
        "\x82\xa0k\x82", // Shift-JIS lead bytes around a letter
        LongestText(),
    };
    return texts;
}

const ScanForm kForms[] = {SCAN_ANSI_FOLDED, SCAN_UTF16_EXACT};

const char* FormName(ScanForm f)
{
    return f == SCAN_ANSI_FOLDED ? "ANSI" : "UTF-16";
}

bool Plain(const std::string& buf, const std::string& text, ScanForm form)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(buf.data());
    unsigned n = static_cast<unsigned>(text.size());
    return form == SCAN_ANSI_FOLDED ? perf::AnsiRule(p, buf.size(), text.c_str(), n)
                                    : perf::WideRule(p, buf.size(), text.c_str(), n);
}

std::string Hex(const std::string& s)
{
    std::string r;
    char b[4];
    for (size_t i = 0; i < s.size() && i < 96; ++i) {
        std::snprintf(b, sizeof(b), "%02x", static_cast<unsigned char>(s[i]));
        r += b;
    }
    return r + (s.size() > 96 ? "..." : "");
}

class Scan : public ::testing::Test
{
protected:
    GuardedArea area_{1 << 20};

    // Runs the scan on buf placed against each guard and checks it against
    // the plain rule; returns the plain answer. The scan is given the text at
    // pszText when set (holding the same characters), else text's own.
    bool Check(const std::string& buf, const std::string& text, ScanForm form,
               const char* pszText = nullptr)
    {
        bool expected = Plain(buf, text, form);
        for (bool atEnd : {true, false}) {
            const BYTE* p = area_.Place(buf, atEnd);
            bool got =
                ScanForText(p, static_cast<DWORD>(buf.size()), pszText ? pszText : text.c_str(),
                            static_cast<unsigned>(text.size()), form);
            EXPECT_EQ(expected, got)
                << FormName(form) << " text \"" << text.substr(0, 20) << "\" (" << text.size()
                << " chars), " << buf.size() << " bytes: " << Hex(buf);
        }
        return expected;
    }
};

// The text as it stands in a file of the given form; in ANSI each letter in
// a case of the generator's choosing.
std::string Encode(const std::string& text, ScanForm form, std::mt19937& g)
{
    if (form == SCAN_UTF16_EXACT)
        return Utf16(text);
    std::string s = text;
    for (char& c : s)
        if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && (g() & 1))
            c = static_cast<char>(c ^ 0x20);
    return s;
}

// Half of the time, plants the text in buf, whole or cut short, at a place
// of the generator's choosing.
void PlantSometimes(std::string& buf, const std::string& text, ScanForm form, std::mt19937& g)
{
    std::string enc = Encode(text, form, g);
    if (g() % 2 && enc.size() <= buf.size()) {
        size_t cut = g() % 3 ? enc.size() : 1 + g() % enc.size();
        buf.replace(g() % (buf.size() - enc.size() + 1), cut, enc, 0, cut);
    }
}

// Filler made of the text's own bytes in both cases, zero, and the bytes
// next to the letter ranges: the bytes that stop a skip early.
std::string Filler(const std::string& text, size_t n, std::mt19937& g)
{
    std::string alphabet = text + std::string("\0@[`{\xff", 6);
    for (char c : text)
        alphabet += static_cast<char>(c ^ 0x20);
    std::string s(n, '\0');
    for (char& c : s)
        c = alphabet[g() % alphabet.size()];
    return s;
}

TEST_F(Scan, EveryLengthUpTo64WithTheTextAtEveryOffset)
{
    std::mt19937 g(TestSeed());
    for (const std::string& text : Texts())
        for (ScanForm form : kForms) {
            std::string enc = Encode(text, form, g);
            for (size_t len = 0; len <= 64; ++len) {
                Check(Filler(text, len, g), text, form);
                for (size_t o = 0; o + enc.size() <= len; ++o) {
                    std::string buf = Filler(text, len, g);
                    buf.replace(o, enc.size(), Encode(text, form, g));
                    EXPECT_TRUE(Check(buf, text, form)) << "planted at " << o;
                }
                // The text cut short by the end of the buffer.
                if (enc.size() >= 2 && enc.size() - 1 <= len) {
                    std::string buf(len, '.');
                    buf.replace(len - (enc.size() - 1), enc.size() - 1, enc, 0, enc.size() - 1);
                    Check(buf, text, form);
                }
            }
        }
}

TEST_F(Scan, FillsThatDefeatTheSkips)
{
    const std::string name(fp::SearchPattern, fp::kSearchPatternChars);
    const std::string wide = Utf16(name);
    struct Case {
        const char* what;
        std::string unit; // repeated to fill the buffer
        ScanForm form;
    };
    std::vector<Case> cases = {
        {"all k", "k", SCAN_ANSI_FOLDED},
        {"all K", "K", SCAN_ANSI_FOLDED},
        {"all B, the key", "B", SCAN_ANSI_FOLDED},
        {"all s, the smallest skip", "s", SCAN_ANSI_FOLDED},
        {"the name lacking its last letter", name.substr(0, 12), SCAN_ANSI_FOLDED},
        {"the name with its first letter swapped for the key", "B" + name.substr(1),
         SCAN_ANSI_FOLDED},
        {"all K in UTF-16", std::string("K\0", 2), SCAN_UTF16_EXACT},
        {"all B in UTF-16, the key", std::string("B\0", 2), SCAN_UTF16_EXACT},
        {"all zero", std::string(1, '\0'), SCAN_UTF16_EXACT},
        {"the name in UTF-16 lacking its last zero", wide.substr(0, 25), SCAN_UTF16_EXACT},
        {"the name in UTF-16, lower case", Utf16("kr420-bdx usb"), SCAN_UTF16_EXACT},
        {"the name in UTF-16 with a zero for the key", wide.substr(0, 24) + std::string(2, '\0'),
         SCAN_UTF16_EXACT},
    };
    // Each name with one byte changed, back to back.
    for (size_t i = 0; i < name.size(); ++i) {
        std::string miss = name;
        miss[i] = miss[i] == '-' ? '_' : '-';
        cases.push_back({"near-miss", miss, SCAN_ANSI_FOLDED});
    }
    for (size_t i = 0; i < wide.size(); ++i) {
        std::string miss = wide;
        miss[i] = static_cast<char>(miss[i] ^ 0x20);
        cases.push_back({"near-miss in UTF-16", miss, SCAN_UTF16_EXACT});
    }
    for (const Case& c : cases)
        for (size_t len : {0u, 1u, 12u, 13u, 25u, 26u, 27u, 64u, 4096u}) {
            std::string buf;
            while (buf.size() < len)
                buf += c.unit;
            buf.resize(len);
            SCOPED_TRACE(c.what);
            Check(buf, name, c.form);
            // The same with the name at offset 0 and at the very end.
            std::string enc = c.form == SCAN_UTF16_EXACT ? wide : name;
            if (len >= enc.size()) {
                std::string head = buf, tail = buf;
                head.replace(0, enc.size(), enc);
                tail.replace(len - enc.size(), enc.size(), enc);
                EXPECT_TRUE(Check(head, name, c.form));
                EXPECT_TRUE(Check(tail, name, c.form));
            }
        }
}

TEST_F(Scan, RandomBuffersAgreeWithThePlainRule)
{
    std::mt19937 g(TestSeed() + 1);
    for (const std::string& text : Texts())
        for (ScanForm form : kForms)
            for (int i = 0; i < 3000; ++i) {
                size_t len = (i % 50 == 0) ? g() % 65536 : g() % 300;
                std::string buf = Filler(text, len, g);
                PlantSometimes(buf, text, form, g);
                Check(buf, text, form);
            }
}

// Buffers of zeros and bytes one bit away from the text's own: the pairs a
// small hash of two key bytes puts in the same entry as the text's pairs (a
// letter's other case, bytes 0x80 apart, ...), so that windows meet entries
// that other pairs set. The text is planted, whole or cut, at random.
TEST_F(Scan, BytesOneBitFromTheTextsOwn)
{
    std::mt19937 g(TestSeed() + 3);
    for (const std::string& text : Texts())
        for (ScanForm form : kForms) {
            const std::string own = Encode(text, form, g);
            std::string alphabet = own + std::string(1, '\0');
            for (char c : own)
                for (int bit = 0; bit < 8; ++bit)
                    alphabet += static_cast<char>(c ^ (1 << bit));
            for (int i = 0; i < 2000; ++i) {
                size_t len = g() % 400;
                std::string buf(len, '\0');
                for (char& c : buf)
                    c = alphabet[g() % alphabet.size()];
                PlantSometimes(buf, text, form, g);
                Check(buf, text, form);
            }
        }
}

// The scan keeps a table for each form between calls. Here every call takes
// a text and a form at random, so that it meets the table another form or
// another text left: each answer stays the plain rule's. The texts come in
// one place in turn, so that only their characters tell them apart, and
// some share a length.
TEST_F(Scan, TextsAndFormsInTurnEachGetTheirOwnTable)
{
    std::mt19937 g(TestSeed() + 5);
    const std::vector<std::string>& texts = Texts();
    char place[128];
    for (int i = 0; i < 6000; ++i) {
        const std::string& text = texts[g() % texts.size()];
        ScanForm form = kForms[g() % 2];
        std::copy(text.begin(), text.end(), place);
        place[text.size()] = '\0';
        std::string buf = Filler(text, g() % 300, g);
        PlantSometimes(buf, text, form, g);
        Check(buf, text, form, place);
    }
}

// Long runs of windows that move on whole, then the text at the very end,
// one byte before it, or cut short by the end; over lengths that put the
// last window at every place of a move, so that no bound of the skips is
// off by one.
TEST_F(Scan, TheTextAtTheEndAfterLongSkips)
{
    std::mt19937 g(TestSeed() + 4);
    for (const std::string& text : Texts())
        for (ScanForm form : kForms) {
            const std::string enc = Encode(text, form, g);
            for (size_t len = 1000; len < 1000 + 2 * enc.size() + 4; ++len) {
                const std::string fill(len, '~'); // a byte that no text holds
                std::string atEnd = fill, early = fill, cut = fill;
                atEnd.replace(len - enc.size(), enc.size(), enc);
                early.replace(len - enc.size() - 1, enc.size(), enc);
                cut.replace(len - enc.size() + 1, enc.size() - 1, enc, 0, enc.size() - 1);
                EXPECT_FALSE(Check(fill, text, form)) << len;
                EXPECT_TRUE(Check(atEnd, text, form)) << len;
                EXPECT_TRUE(Check(early, text, form)) << len;
                EXPECT_FALSE(Check(cut, text, form)) << len;
            }
        }
}

TEST_F(Scan, InfLikeTextWithAndWithoutTheName)
{
    const std::string name(fp::SearchPattern, fp::kSearchPatternChars);
    std::string text = perf::InfLikeText(200 * 1024, 7);
    EXPECT_FALSE(Check(text, name, SCAN_ANSI_FOLDED)) << "the text holds near-misses only";
    EXPECT_FALSE(Check(Utf16(text, true).substr(0, 65536), name, SCAN_UTF16_EXACT));
    text.replace(150 * 1024 + 1, 17, "Desc=kr420-bdx usb");
    EXPECT_TRUE(Check(text, name, SCAN_ANSI_FOLDED));
    std::string wide = Utf16(text.substr(0, 60000) + "KR420-BDX USB", true);
    EXPECT_TRUE(Check(wide, name, SCAN_UTF16_EXACT));
}

// ContainsProductName as the program calls it: the form IsTextUnicode
// decides, then the scan. Its answer is the plain rule's for every buffer.
TEST_F(Scan, ContainsProductNameKeepsThePlainRule)
{
    std::mt19937 g(TestSeed() + 2);
    const std::string name(fp::SearchPattern, fp::kSearchPatternChars);
    sim::Machine m;
    sim::Scope scope(m);
    CRemovalPlan inst;
    std::vector<std::string> bufs;
    for (int i = 0; i < 4000; ++i) {
        ScanForm form = (i & 1) ? SCAN_UTF16_EXACT : SCAN_ANSI_FOLDED;
        size_t chars = g() % 80;
        std::string text = perf::InfLikeText(chars, g());
        if (g() % 2 && chars >= name.size())
            text.replace(g() % (chars - name.size() + 1), name.size(), Encode(name, form, g));
        std::string buf = form == SCAN_UTF16_EXACT ? Utf16(text, true) : text;
        if (form == SCAN_UTF16_EXACT && g() % 3 == 0)
            buf.erase(0, 2); // no byte order mark
        if (g() % 4 == 0)
            buf.insert(0, 1, 'x'); // odd length or shifted by one
        bufs.push_back(buf);
    }
    for (const std::string& buf : bufs)
        for (bool atEnd : {true, false}) {
            const BYTE* p = area_.Place(buf, atEnd);
            bool expected =
                perf::PlainContainsRule(p, buf.size(), name.c_str(), fp::kSearchPatternChars);
            EXPECT_EQ(expected, inst.ContainsProductName(p, static_cast<DWORD>(buf.size())))
                << buf.size() << " bytes: " << Hex(buf);
        }
}

} // namespace
