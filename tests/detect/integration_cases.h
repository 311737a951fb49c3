// Machines that the detection tests set up both on the simulated machine and,
// through the Win32 host, on Wine: each case with the outcome that both must
// give. A seeder writes a case onto one kind of machine.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detect/plan.h"
#include "tests/support/removal_list.h"
#include "tests/detect/detect_support.h"
#include "tests/support/product_rows.h"

namespace itest
{

struct RegValue {
    std::string key; // below HKEY_LOCAL_MACHINE
    std::string name;
    DWORD type;
    std::string bytes; // exactly what is stored
};

struct FileSeed {
    std::string path; // below the Windows directory: "\inf\oem3.inf"
    std::string bytes;
};

struct Case {
    std::string name;
    std::vector<RegValue> values;
    std::vector<FileSeed> files;
    DetectionVerdict verdict;
    bool wdm;                         // Windows 95/98/Me: the WDM flavour
    std::vector<std::string> removal; // Windows 2000: the list, below the Windows directory
};

class Seeder
{
public:
    virtual ~Seeder() {}
    virtual void SetValue(const RegValue& v) = 0;
    virtual void AddFile(const FileSeed& f) = 0;
    // The Windows directory as detection will be told it.
    virtual std::string WindowsDir() = 0;
};

inline RegValue Sz(const std::string& key, const std::string& name, const std::string& text)
{
    return RegValue{key, name, REG_SZ, dt::Sz(text)};
}

inline std::vector<Case> Windows98Cases()
{
    using dt::Instance;
    const std::string device = dt::kUsbDevice + std::string(dt::kDeviceKey);
    const std::vector<RegValue> bystanders = {
        Sz(Instance(dt::kUsbClass, 0), "DriverDesc", "USB Root Hub"),
        Sz(Instance(dt::kUsbClass, 0), "DeviceKey", "ROOT_HUB\\PCI_8086"),
        Sz(Instance(dt::kWdmClass, 0), "MatchingDeviceId", "USB\\VID_046D&PID_C00E"),
    };
    std::vector<Case> cases;

    Case vxd{"VxD install", bystanders, {}, 0x11, false, {}};
    vxd.values.push_back(Sz(Instance(dt::kUsbClass, 1), "DriverDesc", dt::kProductDesc));
    vxd.values.push_back(Sz(Instance(dt::kUsbClass, 1), "DeviceKey", dt::kDeviceKey));
    vxd.values.push_back(Sz(device, "Device", "VRKUSB.SYS"));
    vxd.files = {{rows::UnderWindows(rows::kF3), dt::ProductInf()},
                 {rows::UnderWindows(rows::kF1), "[Version]\r\n"},
                 {rows::UnderWindows(rows::kF2), std::string("PNF\0\1", 5)}};
    cases.push_back(vxd);

    Case wdm{"WDM install", bystanders, {}, 0x11, true, {}};
    wdm.values.push_back(Sz(Instance(dt::kWdmClass, 3), "MatchingDeviceId", dt::kHardwareId));
    wdm.values.push_back(Sz(Instance(dt::kWdmModemClass, 0), "MatchingDeviceId", dt::kHardwareId));
    wdm.files = {{rows::UnderWindows(rows::kF4), dt::ProductInf()}};
    cases.push_back(wdm);

    cases.push_back(Case{"nothing installed", bystanders, {}, 0, false, {}});

    Case noKey{"instance without DeviceKey", bystanders, {}, 0x02, false, {}};
    noKey.values.push_back(Sz(Instance(dt::kUsbClass, 2), "DriverDesc", dt::kProductDesc));
    noKey.files = {{rows::UnderWindows(rows::kF1), "[Version]\r\n"}};
    cases.push_back(noKey);

    // Values as the registry hands them back: a binary name is the name; a
    // short binary id and a string that fills the whole buffer are not.
    Case raw{"values of every type", {}, {}, 0x01, false, {}};
    raw.values.push_back(
        RegValue{Instance(dt::kUsbClass, 3), "DriverDesc", REG_BINARY, dt::kProductDesc});
    raw.values.push_back(Sz(Instance(dt::kUsbClass, 3), "DeviceKey", dt::kDeviceKey));
    raw.values.push_back(RegValue{device, "Device", REG_BINARY, "VRKUSB"});
    raw.values.push_back(RegValue{Instance(dt::kUsbClass, 4), "DriverDesc", REG_SZ,
                                  dt::kProductDesc + std::string(234, ' ')});
    raw.values.push_back(RegValue{Instance(dt::kUsbClass, 7), "DriverDesc", REG_BINARY,
                                  dt::kProductDesc + std::string(234, ' ')});
    raw.values.push_back(
        RegValue{Instance(dt::kWdmClass, 5), "MatchingDeviceId", REG_BINARY, "USB"});
    raw.values.push_back(
        RegValue{Instance(dt::kWdmModemClass, 5), "MatchingDeviceId", REG_DWORD, "USB\\"});
    cases.push_back(raw);
    return cases;
}

inline std::vector<Case> Windows2000Cases()
{
    const std::string ansi = dt::ProductInf();
    const std::string wide = dt::WideProductInf();
    std::vector<Case> cases;
    cases.push_back(
        Case{"ANSI and UTF-16 copies, an unrelated copy, both INFs",
             {},
             {{"\\inf\\oem1.inf", dt::OtherInf()},
              {"\\inf\\oem3.inf", ansi},
              {"\\inf\\oem7.inf", wide},
              {rows::UnderWindows(rows::kF1), "[Version]\r\n"},
              {rows::UnderWindows(rows::kF3), ansi}},
             0x01,
             false,
             {"\\inf\\oem3.inf", "\\inf\\oem3.pnf", "\\inf\\oem7.inf", "\\inf\\oem7.pnf",
              rows::UnderWindows(rows::kF3), rows::UnderWindows(rows::kF1)}});
    // The name as the file's last bytes, in ANSI and in UTF-16 without BOM.
    cases.push_back(
        Case{"name at the very end",
             {},
             {{"\\inf\\oem2.inf", "; " + std::string(dt::kProductName)},
              {"\\inf\\oem11.inf", dt::Utf16("; Desc=" + std::string(dt::kProductName), false)}},
             0x01,
             false,
             {"\\inf\\oem2.inf", "\\inf\\oem2.pnf", "\\inf\\oem11.inf", "\\inf\\oem11.pnf"}});
    cases.push_back(Case{"name in lower case",
                         {},
                         {{"\\inf\\oem4.inf", dt::ProductInf("kr420-bdx usb port adapter")},
                          {"\\inf\\oem5.inf", dt::WideProductInf("kr420-bdx usb port adapter")}},
                         0x01,
                         false,
                         {"\\inf\\oem4.inf", "\\inf\\oem4.pnf"}});
    cases.push_back(Case{"nothing installed",
                         {},
                         {{"\\inf\\oem1.inf", dt::OtherInf()}, {"\\inf\\oem0005.inf", ansi}},
                         0,
                         false,
                         {}});
    return cases;
}

// Seeds the case, runs detection for its line of Windows on a fresh dialog
// and checks the outcome.
inline void ExpectOutcome(const Case& c, Seeder& seeder, bool nt5)
{
    for (const RegValue& v : c.values)
        seeder.SetValue(v);
    for (const FileSeed& f : c.files)
        seeder.AddFile(f);
    const std::string windows = seeder.WindowsDir();
    CRemovalPlan inst;
    if (nt5) {
        EXPECT_EQ(c.verdict, inst.DetectOnNt5());
        std::vector<std::string> expected;
        for (const std::string& path : c.removal)
            expected.push_back(windows + path);
        EXPECT_EQ(expected, RemovalList(inst));
    } else {
        EXPECT_EQ(c.verdict, inst.DetectOnWin9x());
        EXPECT_EQ(c.wdm, inst.IsWdmInstall());
    }
}

} // namespace itest
