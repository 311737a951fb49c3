// Removal on Windows 95/98/Me, on the simulated machine: the ordered record
// of what both sequences delete after detection, compared whole, and what is
// left afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "remove/removal.h"
#include "tests/support/plan_items.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/win9x_machine.h"

namespace
{

using namespace win9x;

class Removal : public testing::Test
{
protected:
    Removal() : scope_(m) {}

    // Detects on the machine as it is and runs the removal, recording only
    // the removal; detection's record is kept in detection.
    void Run()
    {
        CRemovalPlan plan;
        plan.DetectOnWin9x();
        detection = m.ops;
        m.ClearRecord();
        CRemoval removal;
        removal.RemoveOnWin9x(plan);
        EXPECT_EQ(0, m.OpenKeyHandles());
        EXPECT_EQ(0, m.OpenFileHandles());
        EXPECT_TRUE(m.boxes.empty()) << "removal reports nothing";
        EXPECT_FALSE(m.dialogClosed);
        EXPECT_EQ(0, m.restartRequests);
    }

    // Bystanders and an empty sibling-free machine must come out unchanged.
    void ExpectBystandersKept()
    {
        EXPECT_TRUE(m.ValueExists(Instance(kUsbClass, 1), "DriverDesc"));
        EXPECT_TRUE(m.KeyExists(Instance(kWdmClass, 3)));
        EXPECT_TRUE(m.KeyExists(Instance(kModemClass, 5)));
        EXPECT_TRUE(m.KeyExists("ENUM\\USB\\VID_046D&PID_C52B\\0000"));
        EXPECT_TRUE(m.FileExists("C:\\WINDOWS\\inf\\mdmgen.inf"));
        EXPECT_TRUE(m.FileExists("C:\\WINDOWS\\SYSTEM\\serialui.vxd"));
    }

    // The calls of detection's record with the name given, in order.
    std::vector<std::string> DetectionCalls(const std::string& call) const
    {
        std::vector<std::string> r;
        for (const sim::Op& op : detection)
            if (op.call == call)
                r.push_back(op.Render());
        return r;
    }

    sim::Machine m;
    std::vector<sim::Op> detection;

private:
    sim::Scope scope_;
};

TEST_F(Removal, VxdWithoutSiblingDeletesTheSharedStackFirst)
{
    SeedBystanders(m);
    SeedVxdInstall(m);
    // A second product instance, in lower case and numbered high, goes too.
    m.SetString(Instance(kUsbClass, 200), "DriverDesc", "kr420-bdx usb port adapter #2");
    Run();
    const Seq expected = Join({SharedStackRemoval(),
                               VxdFileAndEnumRemoval(),
                               {Tree(Instance(kUsbClass, 0)), Tree(Instance(kUsbClass, 200)),
                                Tree(Instance(kModemClass, 0))},
                               WdmSequenceAfterVxd()});
    EXPECT_EQ(expected, m.Writes());
    // The census has read the whole USB class before the system directory
    // was asked for: detection asks for it once it knows no sibling needs
    // the shared stack.
    size_t lastUsbOpen = 0, systemDir = 0;
    for (size_t i = 0; i < detection.size(); ++i) {
        if (detection[i].call == "RegOpenKey" && detection[i].path.find(kUsbClass) == 0)
            lastUsbOpen = i;
        if (detection[i].call == "GetSystemDirectory")
            systemDir = i;
    }
    EXPECT_LT(lastUsbOpen, systemDir);
    EXPECT_EQ(1u, DetectionCalls("GetSystemDirectory").size());
    EXPECT_TRUE(m.Calls({"GetWindowsDirectory", "GetSystemDirectory"}).empty())
        << "the removal builds its paths from the plan's directories";

    // The enumerated instances beneath K6 and K7 went with them.
    for (const std::string& k : m.Keys()) {
        EXPECT_EQ(std::string::npos, sim::Fold(k).find("vid_0d5a&pid_0213")) << k;
        EXPECT_EQ(std::string::npos, sim::Fold(k).find("mapsys")) << k;
    }
    ExpectBystandersKept();
}

TEST_F(Removal, VxdWithSiblingKeepsTheSharedStack)
{
    SeedBystanders(m);
    SeedVxdInstall(m);
    // A sibling adapter and its modem on the same port driver, from its own
    // INF.
    m.SetString(Instance(kUsbClass, 2), "DriverDesc", "ZRD USB Port Adapter");
    m.SetString(Instance(kModemClass, 1), "PortDriver", "sysfport.vxd");
    m.SetString(Instance(kModemClass, 1), "InfPath", "ZRDMDM.INF");
    Run();
    const Seq expected =
        Join({VxdFileAndEnumRemoval(), VxdInstanceRemoval(), WdmSequenceAfterVxd()});
    EXPECT_EQ(expected, m.Writes());
    EXPECT_TRUE(DetectionCalls("GetSystemDirectory").empty()) << "no shared file to name";
    for (const char* f : {kF6, kF7, kF8, kF9})
        EXPECT_TRUE(m.FileExists(f)) << f;
    EXPECT_TRUE(m.ValueExists(kMapsys, "ImagePath"));
    EXPECT_TRUE(m.KeyExists(Instance(kUsbClass, 2)));
    EXPECT_TRUE(m.KeyExists(Instance(kModemClass, 1)));
    ExpectBystandersKept();
}

// The WDM flavour first, then everything of the VxD flavour that is on the
// machine too: its INF files would set the adapter up again, and with no
// sibling nothing else uses the shared stack.
TEST_F(Removal, WdmFirstThenWhatTheVxdFlavourLeft)
{
    SeedBystanders(m);
    SeedWdmInstall(m);
    for (const std::string& f : kVxdFiles)
        if (!m.FileExists(f))
            m.AddFile(f, "[Version]\r\n");
    for (const std::string& k : kVxdKeys)
        m.AddKey(k);
    m.AddKey(std::string(kUsbModemEnum) + "\\5&1A2B3C4D&0&1&0");
    m.SetString(Instance(kUsbClass, 0), "DriverDesc", kProductDesc); // no DeviceKey
    SeedSharedStack(m);
    // A second WDM instance numbered after a WDM modem one: both classes are
    // probed for each number in turn, so 0000 of the WDM modem class goes
    // before 0001 and 0002 of the WDM class.
    m.SetString(Instance(kWdmClass, 1), "MatchingDeviceId", "usb\\vid_0d5a&pid_0213&rev_0100");
    Run();
    const Seq expected = Join({WdmFileAndEnumRemoval(),
                               {Tree(Instance(kWdmModemClass, 0)), Tree(Instance(kWdmClass, 1)),
                                Tree(Instance(kWdmClass, 2)), Tree(Instance(kModemClass, 2))},
                               VxdSequenceAfterWdm(),
                               {Tree(Instance(kUsbClass, 0))}});
    EXPECT_EQ(expected, m.Writes());
    for (const std::vector<std::string>* files : {&kVxdFiles, &kWdmFiles, &kSharedFiles})
        for (const std::string& f : *files)
            EXPECT_FALSE(m.FileExists(f)) << f;
    // The modem instance the WDM sequence deleted is not probed again by the
    // VxD sequence's scan of the modem class.
    bool deleted = false;
    for (const sim::Op& op : m.ops) {
        if (op.path != Instance(kModemClass, 2))
            continue;
        EXPECT_FALSE(deleted && op.call == "RegOpenKey") << "probed after its deletion";
        deleted = deleted || op.call == "RegDeleteTree";
    }
    EXPECT_TRUE(deleted);
    for (const std::string& k : m.Keys()) {
        EXPECT_EQ(std::string::npos, sim::Fold(k).find("vid_0d5a&pid_0213")) << k;
        EXPECT_EQ(std::string::npos, sim::Fold(k).find("vkq9901")) << k;
        EXPECT_EQ(std::string::npos, sim::Fold(k).find("mapsys")) << k;
    }
    ExpectBystandersKept();
}

// Modem class instances: the VxD sequence takes one that runs on the shared
// port driver and came from the product's INF; the WDM sequence takes one
// whose hardware id is the WDM modem's. Both sequences run, in either order.
// A USB instance of the product on the VxD stack, numbered apart from the
// modem instances: detection sees the VxD flavour alone.
void SeedVxdDevice(sim::Machine& m)
{
    m.SetString(Instance(kUsbClass, 9), "DriverDesc", kProductDesc);
    m.SetString(Instance(kUsbClass, 9), "DeviceKey", "5&1A2B3C4D&0&9");
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&9", "Device", "VRKUSB");
}

struct ModemCase {
    const char* name;
    const char* portDriver; // NULL: no such value
    const char* infPath;
    const char* matchingId;
    bool deletedByVxd;
    bool deletedByWdm;
    bool infPathRead; // by the VxD flavour
};

const ModemCase kModemCases[] = {
    {"port driver and INF match", "sysfport.vxd", "MDMVRK2U.INF", nullptr, true, false, true},
    {"both in another case", "SYSFPORT.VXD", "mdmvrk2u.inf", nullptr, true, false, true},
    {"port driver matches, INF is a sibling's", "sysfport.vxd", "ZRDMDM.INF", nullptr, false, false,
     true},
    {"port driver matches, no InfPath", "sysfport.vxd", nullptr, nullptr, false, false, true},
    {"INF matches, another port driver", "serialui.vxd", "MDMVRK2U.INF", nullptr, false, false,
     false},
    {"INF one character short", "sysfport.vxd", "MDMVRK2U.IN", nullptr, false, false, true},
    {"the WDM modem's hardware id", nullptr, nullptr, "WDM_MODEM\\VKQ9901", false, true, false},
    {"that id in lower case after another enumerator", nullptr, nullptr, "ROOT\\MDM\\\\vkq9901",
     false, true, false},
    {"that id shorter than its enumerator", nullptr, nullptr, "VKQ9901", false, false, false},
    // Both tests take it: the sequence that goes first does.
    {"both tests take it", "sysfport.vxd", "MDMVRK2U.INF", "WDM_MODEM\\VKQ9901", true, true, true},
};

TEST(RemovalModemInstances, EachSequenceTakesOnlyItsOwn)
{
    for (const ModemCase& c : kModemCases) {
        for (bool vxdFirst : {false, true}) {
            sim::Machine m;
            sim::Scope scope(m);
            const std::string key = Instance(kModemClass, 4);
            if (c.portDriver)
                m.SetString(key, "PortDriver", c.portDriver);
            if (c.infPath)
                m.SetString(key, "InfPath", c.infPath);
            if (c.matchingId)
                m.SetString(key, "MatchingDeviceId", c.matchingId);
            if (vxdFirst)
                SeedVxdDevice(m); // the VxD flavour alone: its sequence first
            CRemovalPlan plan;
            plan.DetectOnWin9x();
            EXPECT_EQ(vxdFirst, plan.IsVxdInstall());
            CRemoval removal;
            removal.RemoveOnWin9x(plan);
            const char* order = vxdFirst ? " (VxD first)" : " (WDM first)";
            EXPECT_EQ(!(c.deletedByVxd || c.deletedByWdm), m.KeyExists(key)) << c.name << order;
            // The sequence that takes it: the first one when both would.
            const std::vector<std::string> paths = PlanPaths(plan);
            for (unsigned i = 0; i < paths.size(); ++i) {
                if (paths[i] != key)
                    continue;
                const unsigned taker =
                    c.deletedByVxd && (vxdFirst || !c.deletedByWdm) ? fp::GROUP_VXD : fp::GROUP_WDM;
                EXPECT_EQ(taker, plan.ItemAt(i).group) << c.name << order;
            }
            bool read = false;
            for (const sim::Op& op : m.ops)
                read |= op.call == "RegQueryValue" && op.name == "InfPath";
            // Once the WDM sequence took it, the VxD sequence finds no key.
            EXPECT_EQ(c.infPathRead && !(c.deletedByWdm && !vxdFirst), read)
                << c.name << order << ": InfPath only after PortDriver";
        }
    }
}

// The modem class is read once in a run: each listed instance opened once,
// both sequences' tests in that one open, the sequence that goes first
// testing first; a number that is not listed is not opened, and one that
// does not open (access denied) is not tried again. What the tests take goes.
TEST(RemovalModemInstances, EachListedInstanceIsOpenedOnce)
{
    for (bool vxdFirst : {false, true}) {
        SCOPED_TRACE(vxdFirst ? "VxD first" : "WDM first");
        sim::Machine m;
        sim::Scope scope(m);
        for (int k = 0; k < 16; ++k)
            m.SetString(Instance(kModemClass, k), "PortDriver", "serialui.vxd");
        m.SetString(Instance(kModemClass, 3), "PortDriver", "sysfport.vxd");
        m.SetString(Instance(kModemClass, 3), "InfPath", "MDMVRK2U.INF");
        m.SetString(Instance(kModemClass, 7), "MatchingDeviceId", "WDM_MODEM\\VKQ9901");
        m.DenyKey(Instance(kModemClass, 9));
        if (vxdFirst)
            SeedVxdDevice(m);
        CRemovalPlan plan;
        plan.DetectOnWin9x();
        CRemoval removal;
        removal.RemoveOnWin9x(plan);
        EXPECT_FALSE(m.KeyExists(Instance(kModemClass, 3)));
        EXPECT_FALSE(m.KeyExists(Instance(kModemClass, 7)));
        EXPECT_TRUE(m.KeyExists(Instance(kModemClass, 9)));
        for (int k = 0; k <= 255; ++k) {
            size_t opens = 0;
            for (const sim::Op& op : m.ops)
                opens += op.call == "RegOpenKey" && op.path == Instance(kModemClass, k);
            EXPECT_EQ(k < 16 ? 1u : 0u, opens) << Instance(kModemClass, k);
        }
    }
}

// When nothing else shows the product is there, a modem class instance of
// it does: the plan has read the class, and the removal takes it.
TEST(RemovalModemInstances, AModemInstanceAloneIsTheProductThere)
{
    sim::Machine m;
    sim::Scope scope(m);
    m.DenyKey(Instance(kModemClass, 1));
    m.SetString(Instance(kModemClass, 2), "PortDriver", "serialui.vxd");
    m.SetString(Instance(kModemClass, 5), "PortDriver", "sysfport.vxd");
    m.SetString(Instance(kModemClass, 5), "InfPath", "MDMVRK2U.INF");
    CRemovalPlan plan;
    EXPECT_EQ(0, plan.DetectOnWin9x());
    ASSERT_TRUE(plan.IsProductThere());
    CRemoval removal;
    removal.RemoveOnWin9x(plan);
    EXPECT_FALSE(m.KeyExists(Instance(kModemClass, 5)));
    EXPECT_TRUE(m.KeyExists(Instance(kModemClass, 1)));
    EXPECT_TRUE(m.KeyExists(Instance(kModemClass, 2)));
    for (int k : {0, 1, 2}) {
        size_t opens = 0;
        for (const sim::Op& op : m.ops)
            opens += op.call == "RegOpenKey" && op.path == Instance(kModemClass, k);
        // 0000 is not listed; 0001 refused and 0002 a bystander, each opened once.
        EXPECT_EQ(k == 0 ? 0u : 1u, opens) << Instance(kModemClass, k);
    }
}

// Nothing of the product left: every step of both sequences is still tried
// once, in order, and nothing is reported; the class scans that detection
// found nothing for are not run again.
TEST_F(Removal, AlreadyGoneMachineStillRunsEveryStep)
{
    SeedBystanders(m);
    Run();
    EXPECT_EQ(Join({WdmFileAndEnumRemoval(false), VxdSequenceAfterWdm(false)}), m.Writes());
    for (const sim::Op& op : m.ops) {
        EXPECT_NE(0u, op.path.find("System\\CurrentControlSet\\Services\\Class\\Wdm"))
            << "the WDM classes were probed by detection already: " << op.Render();
        EXPECT_NE(0u, op.path.find("System\\CurrentControlSet\\Services\\Class\\WDMMODEM"))
            << op.Render();
    }
    ExpectBystandersKept();
}

// Steps that fail on the way (a read-only file held open, a key held by the
// system, files gone) do not stop the ones after them; a read-only file that
// nothing holds goes.
TEST_F(Removal, FailuresOnTheWayDoNotStopTheSequence)
{
    SeedVxdInstall(m);
    m.FindFile(kF6)->readOnly = true;
    m.FindFile(kF6)->heldOpen = true;
    m.FindFile(kF7)->readOnly = true;
    m.FindFile(kF8)->heldOpen = true;
    m.DenyKey(kMapsys);
    m.DenyKey(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&2");
    DWORD err;
    m.DeleteFile(kF4, &err); // deleted by hand earlier
    Run();
    // The shared stack and the product's own files and keys, each step with
    // its own outcome; the class instances go as on any machine.
    Seq expected = Join({SharedStackRemoval(), VxdFileAndEnumRemoval(), VxdInstanceRemoval(),
                         WdmSequenceAfterVxd()});
    expected = Replace(expected, Del(kF6), ReadOnlyKept(kF6));
    expected = Replace(expected, Del(kF7), ReadOnlyDeleted(kF7));
    expected = Replace(expected, Del(kF8), Del(kF8, false));
    expected = Replace(expected, Tree(kMapsys), Tree(kMapsys, ERROR_ACCESS_DENIED));
    expected = Replace(expected, Del(kF4), Del(kF4, false));
    expected = Replace(expected, Tree(kUsbEnum), Tree(kUsbEnum, ERROR_ACCESS_DENIED));
    EXPECT_EQ(expected, m.Writes());
    ASSERT_TRUE(m.FileExists(kF6));
    EXPECT_TRUE(m.FindFile(kF6)->readOnly) << "read-only again after its deletion failed";
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE), m.FindFile(kF6)->attributes);
    EXPECT_FALSE(m.FileExists(kF7));
    EXPECT_TRUE(m.FileExists(kF8));
}

// Without a Windows or system directory the files below it are out of
// reach; the keys still go, and no path is built from nothing.
TEST_F(Removal, NoDirectoryMeansNoFilePathsButKeysStillGo)
{
    SeedVxdInstall(m);
    m.windowsDirFails = true;
    m.systemDirFails = true;
    Run();
    // The shared stack's keys and the VxD sequence's, then its instances,
    // then the WDM sequence's keys that are not the VxD's (none there).
    Seq keys;
    for (const std::vector<std::string>* rowKeys : {&kSharedKeys, &kVxdKeys})
        for (const std::string& k : *rowKeys)
            keys.push_back(Tree(k));
    Seq wdmKeys;
    for (const std::string& k : kWdmKeys)
        if (std::find(kVxdKeys.begin(), kVxdKeys.end(), k) == kVxdKeys.end())
            wdmKeys.push_back(Tree(k, ERROR_FILE_NOT_FOUND));
    const Seq expected = Join({keys, VxdInstanceRemoval(), wdmKeys});
    EXPECT_EQ(expected, m.Writes());
}

// A Windows directory so long that some rows no longer fit: those files are
// skipped whole, never deleted under a cut path; the rows that fit are
// deleted.
TEST_F(Removal, APathThatDoesNotFitIsSkippedNotCut)
{
    const std::string w = "C:\\" + std::string(237, 'W'); // 240 characters
    m.windowsDir = w;
    ASSERT_EQ(257u, Below(w, kF1).size()); // fits
    ASSERT_EQ(269u, Below(w, kF4).size()); // does not
    m.AddFile(Below(w, kF1));
    m.AddFile(Below(w, kF4));
    Run();
    const Seq files = m.Calls({"DeleteFile"});
    Seq expected;
    for (const std::string& f : kSharedFiles)
        expected.push_back(Del(f, false));
    // The VxD sequence's files that fit below it; only F1 is there.
    for (const std::string& f : kVxdFiles)
        if (Below(w, f.c_str()).size() < MAX_PATH)
            expected.push_back(Del(Below(w, f.c_str()), f == kF1));
    EXPECT_EQ(expected, files);
}

} // namespace
