// Randomized checks of the registry probe, the matching rule and the content
// test against the plain rules in reference_model.h. Every buffer the code
// under test reads ends against a no-access page, so a look one byte too far
// faults at once. The seed is fixed (KR420_SEED overrides it) and printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "detect/plan.h"
#include "tests/support/removal_list.h"
#include "detect/footprint.h"
#include "detect/match.h"
#include "detect/probe.h"
#include "host/host.h"
#include "tests/detect/detect_support.h"
#include "tests/support/guarded.h"
#include "tests/support/product_rows.h"
#include "tests/detect/reference_model.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/seed.h"
#include "tests/support/win2000_machine.h"

namespace
{

class Rng
{
public:
    explicit Rng(unsigned seed) : g_(seed) {}
    // lo to hi, both included.
    size_t Between(size_t lo, size_t hi)
    {
        return std::uniform_int_distribution<size_t>(lo, hi)(g_);
    }
    bool Percent(int p) { return Between(0, 99) < static_cast<size_t>(p); }
    char Byte() { return static_cast<char>(Between(0, 255)); }
    template <class T> const T& Pick(const std::vector<T>& v)
    {
        return v[Between(0, v.size() - 1)];
    }

    // Text with letters of both cases, punctuation, Shift-JIS pairs (whose
    // trail bytes can be letters) and, rarely, other bytes.
    std::string Text(size_t n)
    {
        static const std::string common = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789 -_&\\.;=\"[]@`{}\r\n";
        std::string s;
        while (s.size() < n) {
            int kind = static_cast<int>(Between(0, 9));
            if (kind < 7) {
                s += common[Between(0, common.size() - 1)];
            } else if (kind < 9 && s.size() + 2 <= n) {
                s += static_cast<char>(Between(0x81, 0x9F));
                s += static_cast<char>(Between(0x40, 0xFC));
            } else {
                s += static_cast<char>(Between(1, 255));
            }
        }
        return s;
    }

    // Flips the case of letters A-Z / a-z at random.
    std::string MixCase(std::string s)
    {
        for (char& c : s)
            if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && Percent(50))
                c ^= 0x20;
        return s;
    }

private:
    std::mt19937 g_;
};

const fp::ExpectedText* const kRows[] = {
    &fp::A1_ProductDriverDesc,  &fp::A2_VxdDevice,     &fp::A3_ProductHardwareId,
    &fp::A4_WdmModemHardwareId, &fp::A5_VxdPortDriver, &fp::A6_ModemInf,
};

// Stored bytes of a value: near one of the expected texts most of the time,
// bent by case, cuts, zeros and additions, 0 to 300 bytes long.
std::string RandomValue(Rng& rng)
{
    const fp::ExpectedText& row = *kRows[rng.Between(0, 5)];
    std::string s;
    if (rng.Percent(85)) {
        // Mostly the prefix that the row skips, sometimes one too short or long.
        size_t prefix = rng.Percent(60) ? row.fromChar - 1 : rng.Between(0, row.fromChar + 1);
        s = rng.Text(prefix) + rng.MixCase(row.text);
        if (rng.Percent(30))
            s.erase(rng.Between(0, s.size()));
        if (rng.Percent(50))
            s += rng.Text(rng.Between(0, 40));
        if (rng.Percent(20) && !s.empty())
            s[rng.Between(0, s.size() - 1)] = rng.Byte();
        if (rng.Percent(15))
            s.insert(rng.Between(0, s.size()), 1, '\0');
    }
    if (rng.Percent(15))
        s += rng.Text(rng.Between(0, 300)); // long values, up to and past the buffer
    if (rng.Percent(60))
        s += '\0';
    if (s.size() > 300)
        s.resize(300);
    return s;
}

TEST(Property, RegistryValuesAgainstTheModel)
{
    const unsigned seed = TestSeed();
    Rng rng(seed);
    const std::vector<DWORD> types = {REG_SZ,     REG_EXPAND_SZ, REG_MULTI_SZ,
                                      REG_BINARY, REG_DWORD,     REG_NONE};
    const char kKey[] = "System\\CurrentControlSet\\Services\\Class\\Usb\\0001";
    GuardedBuffer value(kPathBufferSize);
    GuardedBuffer exact(400);
    int present = 0, matched[6] = {};
    for (int i = 0; i < 20000; ++i) {
        const std::string stored = RandomValue(rng);
        const bool exists = rng.Percent(92);
        sim::Machine m;
        sim::Scope scope(m);
        m.AddKey(kKey);
        if (exists)
            m.SetValue(kKey, "V", rng.Pick(types), stored);
        // What the buffer held before would match if it showed through.
        const fp::ExpectedText& stale = *kRows[rng.Between(0, 5)];
        std::string before(kPathBufferSize, 'x');
        before.replace(0, std::string(stale.text).size() + 12,
                       std::string("USB\\WDM_MODE") + stale.text);
        value.PlaceAtEnd(before);

        bool read = ReadMachineValue(kKey, "V", value.chars(), "NO");
        model::Probe expected = model::ProbeValue(exists, stored);
        const std::string text = expected.present ? expected.text : "NO";
        ASSERT_EQ(expected.present, read) << "seed " << seed << ", value " << i;
        ASSERT_EQ(text, std::string(value.chars())) << "seed " << seed << ", value " << i;
        present += expected.present;
        for (int r = 0; r < 6; ++r) {
            const fp::ExpectedText& row = *kRows[r];
            const bool matches = model::Matches(text, row.text, row.fromChar);
            matched[r] += matches;
            ASSERT_EQ(matches, ValueMatches(value.chars(), row))
                << "seed " << seed << ", value " << i << ", row " << row.text;
            // The same text with its zero as the last readable byte.
            const char* atEnd =
                reinterpret_cast<const char*>(exact.PlaceAtEnd(text + std::string(1, '\0')));
            ASSERT_EQ(matches, ValueMatches(atEnd, row))
                << "seed " << seed << ", value " << i << ", row " << row.text;
        }
        ASSERT_EQ(0, m.OpenKeyHandles());
    }
    // The generator must reach both outcomes of the probe and of every row.
    EXPECT_GT(present, 15000);
    EXPECT_LT(present, 19500);
    for (int r = 0; r < 6; ++r) {
        EXPECT_GT(matched[r], 300) << kRows[r]->text;
        EXPECT_LT(matched[r], 10000) << kRows[r]->text;
    }
}

// File contents: ANSI or UTF-16 (with or without BOM), 0 to a few KiB, the
// product's name planted at random offsets (the last one too), in random
// case, sometimes with one byte off.
std::string RandomFile(Rng& rng)
{
    size_t size = rng.Percent(50)
                      ? rng.Between(0, 64)
                      : (rng.Percent(70) ? rng.Between(65, 1024) : rng.Between(1025, 4096));
    const bool wide = rng.Percent(40);
    std::string bytes;
    if (wide) {
        bytes = dt::Utf16(rng.Text(size / 2), rng.Percent(50));
        bytes.resize(size, '\0');
    } else {
        bytes = rng.Text(size);
    }
    const int plants = static_cast<int>(rng.Between(0, 2));
    for (int p = 0; p < plants; ++p) {
        std::string name = dt::kProductName;
        if (rng.Percent(wide ? 20 : 50))
            name = rng.MixCase(name);
        if (rng.Percent(15))
            name[rng.Between(0, name.size() - 1)] = rng.Byte();
        if (wide)
            name = dt::Utf16(name, false);
        if (name.size() > bytes.size())
            continue;
        size_t last = bytes.size() - name.size();
        size_t at = rng.Percent(25) ? last : rng.Between(0, last);
        bytes.replace(at, name.size(), name);
    }
    return bytes;
}

// The system's answer for these bytes, asked of the simulated machine's
// IsTextUnicode on a machine of its own.
int SystemSaysUnicode(const std::string& bytes)
{
    sim::Machine scratch;
    sim::Scope scope(scratch);
    return HostIsTextUnicode(bytes.data(), static_cast<int>(bytes.size()));
}

TEST(Property, FileContentsAgainstTheModel)
{
    const unsigned seed = TestSeed() + 1;
    Rng rng(seed);
    GuardedBuffer buffer(4096);
    int named = 0, wideNamed = 0;
    for (int i = 0; i < 6000; ++i) {
        const std::string bytes = RandomFile(rng);
        sim::Machine m;
        // Most files get the simulation's own answer; the rest any answer,
        // so that every reading of every kind of content is tried.
        int unicode =
            rng.Percent(50) ? SystemSaysUnicode(bytes) : static_cast<int>(rng.Between(0, 2));
        m.isTextUnicodeOverride = unicode;
        sim::Scope scope(m);
        CRemovalPlan inst;
        const BYTE* data = buffer.PlaceAtEnd(bytes);
        bool expected = model::FileNamesProduct(bytes, unicode, dt::kProductName);
        ASSERT_EQ(expected, inst.ContainsProductName(data, static_cast<DWORD>(bytes.size())))
            << "seed " << seed << ", file " << i << ", " << bytes.size() << " bytes, IsTextUnicode "
            << unicode;
        named += expected;
        wideNamed += expected && unicode == 1;
    }
    // The generator must reach both outcomes of both readings.
    EXPECT_GT(named, 600);
    EXPECT_LT(named, 5400);
    EXPECT_GT(wideNamed, 200);
}

// Whole INF folders: random OEM copies among the numbers 0 to 300 and the
// product's own INFs, read into buffers that end against a no-access page.
TEST(Property, InfFoldersAgainstTheModel)
{
    const unsigned seed = TestSeed() + 2;
    Rng rng(seed);
    for (int i = 0; i < 300; ++i) {
        sim::Machine m;
        win2000::SeedWindows2000(m);
        m.guardAllocations = true;
        std::vector<std::string> contents(301);
        std::vector<bool> present(301, false);
        const int copies = static_cast<int>(rng.Between(0, 8));
        for (int c = 0; c < copies; ++c) {
            size_t n = rng.Between(0, 300);
            present[n] = true;
            contents[n] = RandomFile(rng);
            m.AddFile("C:\\WINNT\\inf\\oem" + std::to_string(n) + ".inf", contents[n]);
        }
        const bool usbInf = rng.Percent(30), modemInf = rng.Percent(30);
        if (usbInf)
            m.AddFile(rows::Below(win2000::kWindows, rows::kF3), "");
        if (modemInf)
            m.AddFile(rows::Below(win2000::kWindows, rows::kF1), "");

        std::vector<std::string> expected;
        for (size_t n = 0; n <= 255; ++n)
            if (present[n] && model::FileNamesProduct(contents[n], SystemSaysUnicode(contents[n]),
                                                      dt::kProductName)) {
                expected.push_back("C:\\WINNT\\inf\\oem" + std::to_string(n) + ".inf");
                expected.push_back("C:\\WINNT\\inf\\oem" + std::to_string(n) + ".pnf");
            }
        if (usbInf)
            expected.push_back(rows::Below(win2000::kWindows, rows::kF3));
        if (modemInf)
            expected.push_back(rows::Below(win2000::kWindows, rows::kF1));

        sim::Scope scope(m);
        CRemovalPlan inst;
        DetectionVerdict verdict = inst.DetectOnNt5();
        ASSERT_EQ(expected, RemovalList(inst)) << "seed " << seed << ", folder " << i;
        ASSERT_EQ(expected.empty() ? 0 : 0x01, verdict) << "seed " << seed << ", folder " << i;
        ASSERT_EQ(RemovalListBytes(inst), m.bytesAllocated);
        ASSERT_TRUE(m.Writes().empty());
    }
}

} // namespace
