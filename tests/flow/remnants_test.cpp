// What counts as the product on Windows 95/98/Me: not only what detection
// takes for an installation, but whatever of it is left (its INF files, its
// enumerator keys, its class instances, the shared stack when no sibling
// needs it), so that a run after Device Manager or an earlier run removed
// part of it finishes the job. On the simulated machine, each remnant alone,
// every verdict detection can give, and machines with nothing of the product
// on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/uninst_dlg.h"
#include "tests/perf/perf_machines.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/box_texts.h"
#include "tests/support/press.h"
#include "tests/support/win9x_machine.h"

namespace
{

using namespace win9x;

void AddFile(sim::Machine& m, const char* path)
{
    m.AddFile(path, "[Version]\r\n");
}

void AddSibling(sim::Machine& m)
{
    m.SetString(Instance(kUsbClass, 7), "DriverDesc", "QLMB-207 USB Port Adapter");
}

struct RemnantCase {
    const char* name;
    void (*seed)(sim::Machine&);
    bool there; // the product counts as there: removal, then M2 with nothing of it left
};

const RemnantCase kRemnants[] = {
    {"nothing at all", [](sim::Machine&) {}, false},
    {"F1 alone (found by detection)", [](sim::Machine& m) { AddFile(m, kF1); }, true},
    {"F2 alone", [](sim::Machine& m) { AddFile(m, kF2); }, true},
    {"F3 alone", [](sim::Machine& m) { AddFile(m, kF3); }, true},
    {"F4 alone", [](sim::Machine& m) { AddFile(m, kF4); }, true},
    {"F5 alone", [](sim::Machine& m) { AddFile(m, kF5); }, true},
    {"F3 and F4, read-only, after Device Manager removed the device",
     [](sim::Machine& m) {
         AddFile(m, kF3);
         AddFile(m, kF4);
         m.FindFile(kF3)->readOnly = true;
         m.FindFile(kF4)->readOnly = true;
     },
     true},
    {"K6 alone", [](sim::Machine& m) { m.AddKey(std::string(kUsbEnum) + "\\5&1&0&1"); }, true},
    {"K7 alone", [](sim::Machine& m) { m.AddKey(kUsbModemEnum); }, true},
    {"K8 alone", [](sim::Machine& m) { m.AddKey(std::string(kWdmModemEnum) + "\\5&1&0&1"); }, true},
    {"the shared stack, no sibling", SeedSharedStack, true},
    {"one shared file, no sibling", [](sim::Machine& m) { AddFile(m, kF8); }, true},
    {"the shared service key, no sibling", [](sim::Machine& m) { m.AddKey(kMapsys); }, true},
    {"the shared stack beside a sibling",
     [](sim::Machine& m) {
         SeedSharedStack(m);
         AddSibling(m);
     },
     false},
    {"a sibling without the shared stack", AddSibling, false},
    // Every verdict detection gives.
    {"verdict 0x01: the VxD instance alone",
     [](sim::Machine& m) {
         m.SetString(Instance(kUsbClass, 0), "DriverDesc", kProductDesc);
         m.SetString(Instance(kUsbClass, 0), "DeviceKey", "5&1&0&1");
         m.SetString(std::string(kUsbEnum) + "\\5&1&0&1", "Device", "VRKUSB.SYS");
     },
     true},
    {"verdict 0x01: a WDM modem instance alone",
     [](sim::Machine& m) {
         m.SetString(Instance(kWdmModemClass, 3), "MatchingDeviceId", kHardwareId);
     },
     true},
    {"verdict 0x02: an instance without DeviceKey alone",
     [](sim::Machine& m) { m.SetString(Instance(kUsbClass, 0), "DriverDesc", kProductDesc); },
     true},
    {"verdict 0x03: that beside a WDM instance",
     [](sim::Machine& m) {
         m.SetString(Instance(kUsbClass, 0), "DriverDesc", kProductDesc);
         m.SetString(Instance(kWdmClass, 2), "MatchingDeviceId", kHardwareId);
     },
     true},
    // Each class instance the removal deletes, alone: whatever else of the
    // product Device Manager or an earlier run took away.
    {"a USB class instance whose DeviceKey names a device no longer enumerated",
     [](sim::Machine& m) {
         m.SetString(Instance(kUsbClass, 0), "DriverDesc", kProductDesc);
         m.SetString(Instance(kUsbClass, 0), "DeviceKey", "5&1&0&1");
     },
     true},
    {"a WDM class instance alone",
     [](sim::Machine& m) {
         m.SetString(Instance(kWdmClass, 2), "MatchingDeviceId", "usb\\vid_0d5a&pid_0213&mi_00");
     },
     true},
    {"a modem class instance of the VxD stack alone",
     [](sim::Machine& m) {
         m.SetString(Instance(kModemClass, 0), "PortDriver", "SYSFPORT.VXD");
         m.SetString(Instance(kModemClass, 0), "InfPath", "mdmvrk2u.inf");
     },
     true},
    {"a modem class instance of the WDM driver alone",
     [](sim::Machine& m) {
         m.SetString(Instance(kModemClass, 0), "MatchingDeviceId", "WDM_MODEM\\VKQ9901");
         m.SetString(Instance(kModemClass, 0), "PortDriver", "wdmmdmld.vxd");
     },
     true},
    {"a modem class instance of the WDM driver at the last number, 0255",
     [](sim::Machine& m) {
         m.SetString(Instance(kModemClass, 255), "MatchingDeviceId", "WDM_MODEM\\vkq9901");
     },
     true},
    {"a sibling's modem on the shared port driver, from its own INF",
     [](sim::Machine& m) {
         m.SetString(Instance(kModemClass, 0), "PortDriver", "sysfport.vxd");
         m.SetString(Instance(kModemClass, 0), "InfPath", "MDMQLMB.INF");
     },
     false},
    {"a modem of another WDM driver",
     [](sim::Machine& m) {
         m.SetString(Instance(kModemClass, 0), "MatchingDeviceId", "WDM_MODEM\\VKQ9902");
     },
     false},
    {"verdict 0x11: the whole VxD flavour", SeedVxdInstall, true},
    {"verdict 0x02 beside the whole VxD flavour whose DeviceKey cannot be read",
     [](sim::Machine& m) {
         SeedVxdInstall(m);
         m.SetValue(Instance(kUsbClass, 0), "DeviceKey", REG_SZ, std::string(300, 'x'));
     },
     true},
};

// Every key and file of the machine that is the product's, rendered.
std::vector<std::string> ProductTraces(const sim::Machine& m)
{
    std::vector<std::string> traces;
    for (const std::string& k : m.Keys()) {
        const std::string f = sim::Fold(k);
        for (const char* row : {kUsbEnum, kUsbModemEnum, kWdmModemEnum, kMapsys}) {
            const std::string r = sim::Fold(row);
            if (f == r || f.compare(0, r.size() + 1, r + "\\") == 0) {
                traces.push_back(k);
                break;
            }
        }
    }
    sim::Machine& mm = const_cast<sim::Machine&>(m);
    for (const std::vector<std::string>& files : {kVxdFiles, kWdmFiles, kSharedFiles})
        for (const std::string& f : files)
            if (mm.FileExists(f) && std::find(traces.begin(), traces.end(), f) == traces.end())
                traces.push_back(f);
    // The class instances the cases give the product (Wdm\0003 is a
    // bystander's).
    for (const std::string& k :
         {Instance(kUsbClass, 0), Instance(kWdmClass, 2), Instance(kWdmModemClass, 3),
          Instance(kModemClass, 0), Instance(kModemClass, 255)})
        if (mm.KeyExists(k))
            traces.push_back(k);
    return traces;
}

size_t CountOpensOf(const sim::Machine& m, const std::string& key)
{
    size_t n = 0;
    for (const sim::Op& op : m.ops)
        n += op.call == "RegOpenKey" && op.path == key;
    return n;
}

size_t CountOps(const sim::Machine& m, const std::string& call, const std::string& pathPrefix)
{
    size_t n = 0;
    for (const sim::Op& op : m.ops)
        n += op.call == call && op.path.compare(0, pathPrefix.size(), pathPrefix) == 0;
    return n;
}

TEST(Win9xRemnants, WhateverIsLeftGoesAndOnlyNothingIsNotInstalled)
{
    for (const RemnantCase& c : kRemnants) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        sim::Scope scope(m);
        SeedBystanders(m);
        c.seed(m);
        m.boxAnswers = {IDCANCEL};
        const std::vector<std::string> filesBefore = m.Files();
        const std::vector<std::string> keysBefore = m.Keys();

        PressYes(OS_WIN9X);

        ASSERT_EQ(1u, m.boxes.size());
        if (!c.there) {
            EXPECT_EQ(sjis::kNotInstalled, m.boxes[0].text);
            EXPECT_FALSE(m.boxes[0].dialogClosedBefore) << "M3 over the dialog";
            EXPECT_TRUE(m.Writes().empty());
            EXPECT_EQ(filesBefore, m.Files());
            EXPECT_EQ(keysBefore, m.Keys());
            // One look at each row the product can leave (two at the modem
            // INF: detection's, which alone marks an installation, and the
            // presence test's), and the census only where a shared piece is
            // there to keep or remove.
            for (const std::vector<std::string>& files : {kVxdFiles, kWdmFiles})
                for (const std::string& f : files)
                    EXPECT_EQ(f == kF1 ? 2u : 1u, CountOps(m, "GetFileAttributes", f)) << f;
            for (const std::vector<std::string>& keys : {kVxdKeys, kWdmKeys})
                for (const std::string& k : keys)
                    EXPECT_EQ(1u, CountOpensOf(m, k)) << k;
            // The shared pieces until the first one found.
            for (const std::string& f : kSharedFiles)
                EXPECT_GE(1u, CountOps(m, "GetFileAttributes", f)) << f;
            for (const std::string& k : kSharedKeys)
                EXPECT_GE(1u, CountOpensOf(m, k)) << k;
            EXPECT_EQ(listing::InstancesToOpen(m, kUsbClass).size(),
                      CountOps(m, "RegOpenKey", kUsbClass))
                << "detection's USB class scan; the census counts what it read";
            EXPECT_EQ(listing::InstancesToOpen(m, kModemClass).size(),
                      CountOps(m, "RegOpenKey", kModemClass))
                << "one open for each modem class instance, both tests in it";
            for (const char* cls : {kUsbClass, kModemClass})
                EXPECT_EQ(1u, CountOps(m, "RegOpenKeyToList", listing::ClassKey(cls).c_str()))
                    << cls << " listed once";
            continue;
        }
        EXPECT_EQ(sjis::kRemovedRestart, m.boxes[0].text);
        EXPECT_TRUE(m.boxes[0].dialogClosedBefore);
        EXPECT_EQ(std::vector<std::string>(), ProductTraces(m));
        EXPECT_TRUE(m.KeyExists(Instance(kUsbClass, 1))) << "a bystander went";
        EXPECT_TRUE(m.FileExists("C:\\WINDOWS\\inf\\mdmgen.inf")) << "a bystander went";
    }
}

// Without a modem class key (no modem was ever set up) the class is looked
// at once, to be listed, and none of its numbers is probed.
TEST(Win9xRemnants, AnAbsentModemClassIsNotProbed)
{
    sim::Machine m;
    sim::Scope scope(m);
    m.SetString(Instance(kUsbClass, 1), "DriverDesc", "Generic USB Hub");

    PressYes(OS_WIN9X);

    ASSERT_EQ(1u, m.boxes.size());
    EXPECT_EQ(sjis::kNotInstalled, m.boxes[0].text);
    EXPECT_EQ(0u, CountOps(m, "RegOpenKey", kModemClass));
    EXPECT_EQ(1u, CountOps(m, "RegOpenKeyToList", listing::ClassKey(kModemClass).c_str()));
}

// A class instance that will not go (a key below it refuses deletion): the
// first run removes the rest and names it; a second run, which finds it
// alone, names it again instead of saying "not installed", as the box
// promised; once it lets go, a run removes it and offers the restart.
TEST(Win9xRemnants, AnInstanceNamedIsNamedAgainUntilItGoes)
{
    const struct {
        const char* name;
        void (*seed)(sim::Machine&);
        std::string key;
    } cases[] = {
        {"the VxD flavour's modem", SeedVxdInstall, Instance(kModemClass, 0)},
        {"the WDM flavour's modem", SeedWdmInstall, Instance(kModemClass, 2)},
        {"the VxD flavour's USB class instance, its device gone with K6", SeedVxdInstall,
         Instance(kUsbClass, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        sim::Scope scope(m);
        SeedBystanders(m);
        c.seed(m);
        m.DenyKey(c.key + "\\Responses");
        for (const char* run : {"first run", "second run"}) {
            SCOPED_TRACE(run);
            m.boxes.clear();
            PressYes(OS_WIN9X);
            ASSERT_EQ(1u, m.boxes.size());
            EXPECT_EQ(sjis::PartlyRemoved({"HKEY_LOCAL_MACHINE\\" + c.key}), m.boxes[0].text);
            EXPECT_TRUE(m.KeyExists(c.key));
        }
        EXPECT_EQ(0, m.restartRequests);

        m.FindKey(c.key + "\\Responses")->denied = false;
        m.boxes.clear();
        m.boxAnswers = {IDCANCEL};
        PressYes(OS_WIN9X);
        ASSERT_EQ(1u, m.boxes.size());
        EXPECT_EQ(sjis::kRemovedRestart, m.boxes[0].text);
        EXPECT_FALSE(m.KeyExists(c.key));
        EXPECT_TRUE(m.KeyExists(Instance(kModemClass, 5))) << "a bystander went";
    }
}

} // namespace

// A whole run on a full Windows 98 machine (256 instances in each device
// class, one USB instance and one modem of them the product's VxD install)
// stays within the registry opens the program promises. For each instance
// number: detection's probe in each of the three classes it reads, and one
// probe of the modem class by each removal sequence, the second passing by
// an instance the first deleted: 5, or 4. Once: the four class keys, the modem
// class's once for each sequence (5), the device key of each USB instance
// that names the product (1), and one look again at each key that the run
// deleted and that was there. What a tree's deletion costs on Windows is the
// walk's own (host/win32/reg_tree.h, bounded by its tests): none of it for a
// key without sub-keys.
TEST(Win9xWholeRun, FullMachineWithinItsRegistryOpens)
{
    sim::Machine m;
    sim::Scope scope(m);
    perf::BuildWin98(m, perf::kWin98Machines[1]); // every instance another device's
    const std::string usb = Instance(kUsbClass, 5);
    m.SetString(usb, "DriverDesc", kProductDesc);
    m.SetString(usb, "DeviceKey", "5&1A2B3C4D&0&1");
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&1", "Device", "VRKUSB.SYS");
    m.SetString(Instance(kModemClass, 9), "PortDriver", "sysfport.vxd");
    m.SetString(Instance(kModemClass, 9), "InfPath", "MDMVRK2U.INF");
    m.SetString(std::string(kUsbModemEnum) + "\\5&1A2B3C4D&0&1&0", "Driver", "Modem\\0009");
    SeedSharedStack(m);
    m.AddFile(kF3, "[Version]\r\n");
    m.boxAnswers = {IDCANCEL};

    PressYes(OS_WIN9X);

    ASSERT_EQ(1u, m.boxes.size());
    EXPECT_EQ(sjis::kRemovedRestart, m.boxes[0].text);
    EXPECT_FALSE(m.KeyExists(usb));
    EXPECT_FALSE(m.KeyExists(Instance(kModemClass, 9)));
    EXPECT_TRUE(m.KeyExists(Instance(kUsbClass, 4)));
    unsigned long opens = 0;
    unsigned long deleted = 0;
    unsigned long modemsDeleted = 0;
    for (const sim::Op& op : m.ops) {
        if (op.call == "RegOpenKey") {
            ++opens;
        } else if (op.call == "RegDeleteTree" && op.arg > 0) {
            ++deleted;
            modemsDeleted += op.path.find("\\Class\\Modem\\") != std::string::npos;
        }
    }
    EXPECT_EQ(1ul, modemsDeleted);
    const unsigned long perNumber = 3 + 2;
    const unsigned long classKeys = 3 + 2;
    const unsigned long productUsbInstances = 1;
    EXPECT_GE(perNumber * perf::kInstances - modemsDeleted + classKeys + productUsbInstances +
                  deleted,
              opens);
}
