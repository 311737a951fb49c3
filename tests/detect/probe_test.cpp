// The registry probe and the matching rule, on the simulated machine: what a
// probe gives for each kind of stored value, and which texts match.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "detect/footprint.h"
#include "detect/match.h"
#include "detect/probe.h"
#include "detect/row_path.h"
#include "tests/support/product_rows.h"
#include "tests/detect/detect_support.h"
#include "tests/support/guarded.h"
#include "tests/sim/sim_machine.h"

namespace
{

const char kKey[] = "System\\CurrentControlSet\\Services\\Class\\Usb\\0003";

class Probe : public testing::Test
{
protected:
    Probe() : scope_(m) {}
    sim::Machine m;

private:
    sim::Scope scope_;
};

struct StoredValue {
    const char* name;
    DWORD type;
    std::string bytes;
    bool read;        // what the probe returns
    std::string text; // what the buffer then holds as text
};

// The buffer is filled beforehand with a text that would match, so that
// bytes left from before can never pass for the value.
TEST_F(Probe, GivesExactlyTheStoredBytesAsText)
{
    const std::string stale = std::string(dt::kHardwareId) + std::string(300, 'X');
    const StoredValue cases[] = {
        {"terminated string", REG_SZ, dt::Sz(dt::kProductDesc), 1, dt::kProductDesc},
        {"empty string", REG_SZ, std::string(1, '\0'), 1, ""},
        {"no bytes at all", REG_BINARY, "", 1, ""},
        {"3-byte binary, no zero", REG_BINARY, "USB", 1, "USB"},
        {"DWORD", REG_DWORD, std::string("USB\0", 4), 1, "USB"},
        {"string stored without zero", REG_SZ, "VRKUSB", 1, "VRKUSB"},
        {"zero inside", REG_SZ, std::string("VRK\0USB\0", 8), 1, "VRK"},
        {"259 bytes, no zero", REG_SZ, std::string(259, 'a'), 1, std::string(259, 'a')},
        {"260 bytes ending in zero", REG_SZ, dt::Sz(std::string(259, 'b')), 1,
         std::string(259, 'b')},
        {"260 bytes, zero in the middle", REG_BINARY,
         std::string(100, 'c') + std::string(1, '\0') + std::string(159, 'd'), 1,
         std::string(100, 'c')},
        // Longer than the buffer: the text cannot end inside it.
        {"260 bytes, no zero", REG_BINARY, std::string(dt::kHardwareId) + std::string(239, 'e'), 0,
         "NO"},
        {"string of 260 bytes, no zero", REG_SZ,
         std::string(dt::kHardwareId) + std::string(239, 'e'), 0, "NO"},
        {"261 bytes", REG_SZ, dt::Sz(std::string(260, 'f')), 0, "NO"},
        {"300 bytes", REG_BINARY, std::string(300, 'g'), 0, "NO"},
    };
    for (const StoredValue& c : cases) {
        SCOPED_TRACE(c.name);
        m.SetValue(kKey, "V", c.type, c.bytes);
        GuardedBuffer buf(kPathBufferSize, stale);
        m.ClearRecord();
        EXPECT_EQ(c.read, ReadMachineValue(kKey, "V", buf.chars(), "NO"));
        EXPECT_EQ(c.text, std::string(buf.chars(), strnlen(buf.chars(), buf.size())));
        EXPECT_LT(strnlen(buf.chars(), buf.size()), buf.size()) << "the text ends in the buffer";
        EXPECT_EQ(0, m.OpenKeyHandles());
        EXPECT_TRUE(m.Writes().empty());
    }
}

TEST_F(Probe, WhatCannotBeReadLeavesTheDefault)
{
    m.AddKey(kKey);
    m.DenyKey("System\\CurrentControlSet\\Services\\Class\\Usb\\0004");
    m.SetString("System\\CurrentControlSet\\Services\\Class\\Usb\\0004", "V", "x");
    const std::set<std::string> calls = {"RegOpenKey", "RegQueryValue", "RegCloseKey"};
    struct {
        const char* key;
        std::vector<std::string> record;
    } cases[] = {
        // A key without the value is opened, queried and closed again.
        {kKey,
         {std::string("RegOpenKey ") + kKey + " -> 0",
          std::string("RegQueryValue ") + kKey + " [V] -> 2",
          std::string("RegCloseKey ") + kKey + " -> 0"}},
        {"System\\CurrentControlSet\\Services\\Class\\Usb\\0009",
         {"RegOpenKey System\\CurrentControlSet\\Services\\Class\\Usb\\0009 -> 2"}},
        {"System\\CurrentControlSet\\Services\\Class\\Usb\\0004",
         {"RegOpenKey System\\CurrentControlSet\\Services\\Class\\Usb\\0004 -> 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        char buf[kPathBufferSize];
        std::memset(buf, 'Z', sizeof(buf));
        m.ClearRecord();
        EXPECT_FALSE(ReadMachineValue(c.key, "V", buf, "NO"));
        EXPECT_STREQ("NO", buf);
        EXPECT_EQ(c.record, m.Calls(calls));
        EXPECT_EQ(0, m.OpenKeyHandles());
    }
}

TEST_F(Probe, ClassInstanceIsNumberedWithFourDigits)
{
    m.SetString("System\\CurrentControlSet\\Services\\Class\\Usb\\0005", "DriverDesc", "five");
    m.SetString("System\\CurrentControlSet\\Services\\Class\\Usb\\5", "DriverDesc", "bare");
    char path[kPathBufferSize];
    char value[kPathBufferSize];
    EXPECT_TRUE(ProbeClassInstance(fp::K1_UsbClass, 5, "DriverDesc", path, value));
    EXPECT_STREQ("System\\CurrentControlSet\\Services\\Class\\Usb\\0005", path);
    EXPECT_STREQ("five", value);
    EXPECT_FALSE(ProbeClassInstance(fp::K1_UsbClass, 255, "DriverDesc", path, value));
    EXPECT_STREQ("System\\CurrentControlSet\\Services\\Class\\Usb\\0255", path);
    EXPECT_STREQ("NO", value);
}

TEST_F(Probe, ClassKeyThatDoesNotFitIsNotOpened)
{
    // 256 characters before the four digits leave no room for the zero.
    const std::string format = std::string(255, 'k') + "\\%s";
    const std::string truncated = std::string(255, 'k') + "\\000";
    m.SetString(truncated, "V", "the wrong key");
    char path[kPathBufferSize];
    char value[kPathBufferSize];
    m.ClearRecord();
    EXPECT_FALSE(ProbeClassInstance(format.c_str(), 1, "V", path, value));
    EXPECT_STREQ("NO", value);
    EXPECT_TRUE(m.ops.empty()) << m.ops.front().Render();
}

struct MatchCase {
    const char* value;
    const fp::ExpectedText* row;
    bool matches;
};

// Each text sits at the end of a guarded page, its zero the last byte before
// the guard, so that a look past the value's end faults.
TEST(ValueMatches, FollowsTheRowFromItsCharacter)
{
    const MatchCase cases[] = {
        {"KR420-BDX USB Port Adapter", &fp::A1_ProductDriverDesc, true},
        {"kr420-bdx usb port adapter #2", &fp::A1_ProductDriverDesc, true},
        {"KR420-BDX USB Port Adapte", &fp::A1_ProductDriverDesc, false},
        {"KR420-BDX USB Port Adaptor", &fp::A1_ProductDriverDesc, false},
        {" KR420-BDX USB Port Adapter", &fp::A1_ProductDriverDesc, false},
        {"VRKUSB", &fp::A2_VxdDevice, true},
        {"vrkusb.sys", &fp::A2_VxdDevice, true},
        {"VRKUS", &fp::A2_VxdDevice, false},
        {"", &fp::A2_VxdDevice, false},
        {"USB\\VID_0D5A&PID_0213", &fp::A3_ProductHardwareId, true},
        {"usb\\vid_0d5a&pid_0213&rev_0100", &fp::A3_ProductHardwareId, true},
        {"????VID_0D5A&PID_0213", &fp::A3_ProductHardwareId, true},
        {"USB\\VID_0D5A&PID_021", &fp::A3_ProductHardwareId, false},
        {"USBVID_0D5A&PID_0213", &fp::A3_ProductHardwareId, false},
        {"USB\\", &fp::A3_ProductHardwareId, false},
        {"USB", &fp::A3_ProductHardwareId, false},
        {"", &fp::A3_ProductHardwareId, false},
        {"WDM_MODEM\\VKQ9901", &fp::A4_WdmModemHardwareId, true},
        {"wdm_modem\\vkq9901&sub", &fp::A4_WdmModemHardwareId, true},
        {"WDM_MODEM\\", &fp::A4_WdmModemHardwareId, false},
        {"WDM_MODE", &fp::A4_WdmModemHardwareId, false},
        {"SYSFPORT.VXD", &fp::A5_VxdPortDriver, true},
        {"sysfport.vx", &fp::A5_VxdPortDriver, false},
        {"mdmvrk2u.inf", &fp::A6_ModemInf, true},
        {"MDMVRK2U.IN", &fp::A6_ModemInf, false},
        // Only A-Z fold: the bytes next to them and beyond ASCII do not.
        {"KR420\rBDX USB Port Adapter", &fp::A1_ProductDriverDesc, false},
        {"KR420-BDX USB Port Adapter\x81\x40", &fp::A1_ProductDriverDesc, true},
        {"\x83\x41KR420-BDX USB Port Adapter", &fp::A1_ProductDriverDesc, false},
        {"MDMVRK2U.INF", &fp::A6_ModemInf, true},
    };
    for (const MatchCase& c : cases) {
        size_t n = std::strlen(c.value) + 1;
        GuardedBuffer buf(n, std::string(c.value, n));
        EXPECT_EQ(c.matches, ValueMatches(buf.chars(), *c.row))
            << "'" << c.value << "' against '" << c.row->text << "' from " << c.row->fromChar;
    }
}

} // namespace

namespace
{

// Each file row names the file the product leaves, by its index, below the
// directory it hangs from; a row whose directory is missing, or whose path
// does not fit, names nothing.
TEST(FileRows, NameTheProductsFilesBelowTheirDirectories)
{
    const RowDirectories dirs = {"C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"};
    const struct {
        fp::FileRowIndex index;
        const char* path;
    } cases[] = {
        {fp::ROW_F1_MODEM_INF, rows::kF1},
        {fp::ROW_F2_MODEM_PNF, rows::kF2},
        {fp::ROW_F3_USB_INF, rows::kF3},
        {fp::ROW_F4_USB_INF_COPY, rows::kF4},
        {fp::ROW_F4_USB_INF_COPY_AS_PROBED, "C:\\WINDOWS\\inf\\other\\vorlekvrkhpusb.inf"},
        {fp::ROW_F5_MODEM_INF_COPY, rows::kF5},
        {fp::ROW_F6_SHARED_SERIAL_DRIVER, rows::kF6},
        {fp::ROW_F7_SHARED_SERIAL_LIBRARY, rows::kF7},
        {fp::ROW_F8_SHARED_MAPPER_DRIVER, rows::kF8},
        {fp::ROW_F9_SHARED_PORT_DRIVER, rows::kF9},
    };
    EXPECT_EQ(&fp::FileRows[fp::ROW_F1_MODEM_INF], &fp::F1_ModemInf);
    for (const auto& c : cases) {
        char path[kPathBufferSize];
        ASSERT_TRUE(PrintRowPath(path, dirs, fp::FileRows[c.index])) << c.path;
        EXPECT_STREQ(c.path, path);
        const RowDirectories none = {NULL, NULL};
        EXPECT_FALSE(PrintRowPath(path, none, fp::FileRows[c.index])) << c.path;
    }
    const std::string longDir = "C:\\" + std::string(237, 'W'); // 240 characters
    const RowDirectories tooLong = {longDir.c_str(), longDir.c_str()};
    char path[kPathBufferSize];
    EXPECT_TRUE(PrintRowPath(path, tooLong, fp::F1_ModemInf)) << "257 characters fit";
    EXPECT_FALSE(PrintRowPath(path, tooLong, fp::FileRows[fp::ROW_F5_MODEM_INF_COPY]))
        << "270 do not";
}

// Each part of the program takes the rows of its group from the catalogue's
// tables in their order: they must be the rows the tests spell for it, in
// the order it deletes or looks at them, and no row may be in none.
TEST(RowGroups, TakeTheRowsOfEachPartInItsOrder)
{
    const RowDirectories dirs = {"C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"};
    const struct {
        unsigned group;
        std::vector<std::string> files;
        std::vector<std::string> keys;
    } cases[] = {
        {fp::GROUP_VXD, rows::kVxdFiles, rows::kVxdKeys},
        {fp::GROUP_SHARED, rows::kSharedFiles, rows::kSharedKeys},
        {fp::GROUP_WDM, rows::kWdmFiles, rows::kWdmKeys},
        {fp::GROUP_WIN9X_INF, rows::kWin9xInfFiles, {}},
        {fp::GROUP_NT5_INF, rows::kNt5InfFiles, {}},
    };
    std::set<std::string> spelt;
    for (const auto& c : cases) {
        std::vector<std::string> files, keys;
        for (const fp::FileRow& row : fp::FileRows) {
            char path[kPathBufferSize];
            if ((row.groups & c.group) != 0 && PrintRowPath(path, dirs, row))
                files.push_back(path);
        }
        for (const fp::KeyRow& row : fp::KeyRows)
            if ((row.groups & c.group) != 0)
                keys.push_back(row.path);
        EXPECT_EQ(c.files, files) << "group " << c.group;
        EXPECT_EQ(c.keys, keys) << "group " << c.group;
        spelt.insert(c.files.begin(), c.files.end());
        spelt.insert(c.keys.begin(), c.keys.end());
    }
    for (const fp::FileRow& row : fp::FileRows) {
        char path[kPathBufferSize];
        ASSERT_TRUE(PrintRowPath(path, dirs, row));
        EXPECT_EQ(1u, spelt.count(path)) << path << " is in no group the tests spell";
    }
    for (const fp::KeyRow& row : fp::KeyRows)
        EXPECT_EQ(1u, spelt.count(row.path)) << row.path << " is in no group the tests spell";
}

} // namespace
