// The plan detection builds, held against the one derived from the rows as
// the tests spell them (tests/support/product_rows.h) and the machine as its
// builder made it, on each line of Windows; and removal given a plan deletes
// exactly its items, once each, in its order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "remove/removal.h"
#include "tests/perf/perf_machines.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/class_listing.h"
#include "tests/support/plan_items.h"
#include "tests/support/product_rows.h"
#include "tests/support/win2000_machine.h"

namespace
{

using namespace rows;

// An item as the test spells it: its path and the sequence that takes it
// ('W' the WDM sequence, 'V' the VxD sequence, 'S' the shared stack).
typedef std::pair<std::string, char> Planned;

std::vector<Planned> PlanOf(const CRemovalPlan& plan)
{
    std::vector<Planned> items;
    const std::vector<std::string> paths = PlanPaths(plan);
    for (unsigned i = 0; i < plan.ItemCount(); ++i) {
        const unsigned group = plan.ItemAt(i).group;
        items.push_back(Planned(paths[i], group == fp::GROUP_WDM      ? 'W'
                                          : group == fp::GROUP_VXD    ? 'V'
                                          : group == fp::GROUP_SHARED ? 'S'
                                                                      : '?'));
    }
    return items;
}

// Appends what is not in the plan yet: a row both sequences take keeps the
// place the first gave it.
void Add(std::vector<Planned>& plan, const std::vector<std::string>& paths, char sequence)
{
    for (const std::string& p : paths) {
        bool there = false;
        for (const Planned& q : plan)
            there = there || q.first == p;
        if (!there)
            plan.push_back(Planned(p, sequence));
    }
}

struct Win98Case {
    const char* name;
    bool wdmClasses; // the WDM and WDM modem classes are there: the WDM flavour too
    bool sibling;    // USB instance 0255 is a sibling adapter's
};

// The full Windows 98 machine: 256 instances in each of the USB, WDM, WDM
// modem and modem classes, all the product's (perf::BuildWin98), as the
// case has it.
void Build(sim::Machine& m, const Win98Case& c)
{
    perf::BuildWin98(m, perf::kWin98Machines[0]);
    if (!c.wdmClasses) {
        m.DeleteTree(listing::ClassKey(kWdmClass));
        m.DeleteTree(listing::ClassKey(kWdmModemClass));
    }
    if (c.sibling)
        m.SetString(Instance(kUsbClass, 255), "DriverDesc", "ZRD USB Port Adapter");
}

// The plan the rows give on that machine: the sequence of the flavour seen
// first (WDM when both are), then the other; the shared stack first in the
// VxD sequence unless a sibling needs it; the product's instances as the
// builder made them, the WDM and WDM modem classes number by number
// together; the modem class's (the WDM modem's, by its hardware id) last in
// the WDM sequence.
std::vector<Planned> ExpectedPlan(const sim::Machine& m, const Win98Case& c)
{
    std::vector<Planned> wdm, vxd;
    Add(wdm, kWdmFiles, 'W');
    Add(wdm, kWdmKeys, 'W');
    const std::set<std::string> wdmInstances[] = {listing::InstancesToOpen(m, kWdmClass),
                                                  listing::InstancesToOpen(m, kWdmModemClass)};
    for (int k = 0; k <= 255; ++k)
        for (int i = 0; i < 2; ++i) {
            const std::string key = Instance(i == 0 ? kWdmClass : kWdmModemClass, k);
            if (wdmInstances[i].count(key))
                wdm.push_back(Planned(key, 'W'));
        }
    for (const std::string& key : listing::InstancesToOpen(m, kModemClass))
        wdm.push_back(Planned(key, 'W'));
    if (!c.sibling) {
        Add(vxd, kSharedFiles, 'S');
        Add(vxd, kSharedKeys, 'S');
    }
    Add(vxd, kVxdFiles, 'V');
    Add(vxd, kVxdKeys, 'V');
    for (const std::string& key : listing::InstancesToOpen(m, kUsbClass))
        if (!(c.sibling && key == Instance(kUsbClass, 255)))
            vxd.push_back(Planned(key, 'V'));
    std::vector<Planned> plan;
    for (const std::vector<Planned>* part :
         c.wdmClasses ? std::vector<const std::vector<Planned>*>{&wdm, &vxd}
                      : std::vector<const std::vector<Planned>*>{&vxd, &wdm})
        for (const Planned& p : *part) {
            bool there = false;
            for (const Planned& q : plan)
                there = there || q.first == p.first;
            if (!there)
                plan.push_back(p);
        }
    return plan;
}

// The paths of the deletions the removal made, in order.
std::vector<std::string> Deleted(const sim::Machine& m)
{
    std::vector<std::string> paths;
    for (const sim::Op& op : m.ops)
        if (op.call == "DeleteFile" || op.call == "RegDeleteTree")
            paths.push_back(op.path);
    return paths;
}

const Win98Case kWin98Cases[] = {
    {"both flavours", true, false},
    {"the VxD flavour alone", false, false},
    {"the VxD flavour beside a sibling adapter", false, true},
};

TEST(PlanOnWin9x, TheFullMachineGivesThePlanOfTheRows)
{
    for (const Win98Case& c : kWin98Cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        Build(m, c);
        sim::Scope scope(m);
        CRemovalPlan plan;
        EXPECT_EQ(0x01, plan.DetectOnWin9x());
        EXPECT_EQ(c.wdmClasses, plan.IsWdmInstall());
        EXPECT_TRUE(plan.IsVxdInstall());
        EXPECT_EQ(c.sibling, plan.HasSiblingAdapters());
        EXPECT_TRUE(plan.IsProductThere());
        EXPECT_EQ(ExpectedPlan(m, c), PlanOf(plan));
    }
}

TEST(RemovalOnWin9x, DeletesExactlyThePlansItemsOnceEachInItsOrder)
{
    for (const Win98Case& c : kWin98Cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        Build(m, c);
        sim::Scope scope(m);
        CRemovalPlan plan;
        plan.DetectOnWin9x();
        m.ClearRecord();
        CRemoval removal;
        removal.RemoveOnWin9x(plan);
        EXPECT_EQ(PlanPaths(plan), Deleted(m));
        EXPECT_EQ(0u, removal.Leftovers().Count());
        for (const char* cls : {kUsbClass, kWdmClass, kWdmModemClass, kModemClass})
            EXPECT_EQ(c.sibling && cls == kUsbClass ? 1u : 0u,
                      listing::InstancesToOpen(m, cls).size())
                << cls << ": the sibling's instance alone stays";
    }
}

// In each class, instances 0000 and 0003 and the names "0256", "00003", "3"
// and "000A" bear the product's value: only the two numbered as the scan
// prints its numbers are the product's, planned and deleted; the rest stay.
TEST(PlanOnWin9x, OnlyNamesOfFourDigitsUpTo0255AreInstances)
{
    const struct {
        const char* cls;
        const char* value;
        const char* text;
    } classes[] = {
        {kUsbClass, "DriverDesc", kProductDesc},
        {kWdmClass, "MatchingDeviceId", kHardwareId},
        {kWdmModemClass, "MatchingDeviceId", kHardwareId},
        {kModemClass, "MatchingDeviceId", "WDM_MODEM\\VKQ9901"},
    };
    const std::vector<std::string> others = {"0256", "00003", "3", "000A"};
    for (const auto& c : classes) {
        SCOPED_TRACE(c.cls);
        sim::Machine m;
        for (const std::string& name : {std::string("0000"), std::string("0003")})
            m.SetString(c.cls + name, c.value, c.text);
        for (const std::string& name : others)
            m.SetString(c.cls + name, c.value, c.text);
        sim::Scope scope(m);
        CRemovalPlan plan;
        plan.DetectOnWin9x();
        ASSERT_TRUE(plan.IsProductThere());
        std::vector<std::string> planned;
        for (const std::string& path : PlanPaths(plan))
            if (path.compare(0, std::string(c.cls).size(), c.cls) == 0)
                planned.push_back(path);
        EXPECT_EQ(std::vector<std::string>({Instance(c.cls, 0), Instance(c.cls, 3)}), planned);
        CRemoval removal;
        removal.RemoveOnWin9x(plan);
        EXPECT_FALSE(m.KeyExists(Instance(c.cls, 0)));
        EXPECT_FALSE(m.KeyExists(Instance(c.cls, 3)));
        for (const std::string& name : others)
            EXPECT_TRUE(m.KeyExists(c.cls + name)) << name;
        EXPECT_EQ(0u, removal.Leftovers().Count()) << "what stays was never the product's";
    }
}

// Windows 2000 with 300 OEM copies, every one the product's, and its own two
// INF files: the numbers 0 to 255 in pairs, then the own INF files, in
// pages of at most 260 slots; removal deletes each page's files in slot
// order, each once.
TEST(PlanOnNt5, ThreeHundredCopiesGiveThePagesOfTheRows)
{
    sim::Machine m = win2000::Windows2000();
    const std::string copy = "[Strings]\r\nDesc=\"KR420-BDX USB Port Adapter\"\r\n";
    for (int n = 0; n < 300; ++n)
        m.AddFile(win2000::kInf + ("oem" + std::to_string(n) + ".inf"), copy);
    for (const std::string& f : kNt5InfFiles)
        m.AddFile(Below(win2000::kWindows, f.c_str()), "[Version]\r\n");
    std::vector<std::string> expected;
    for (int n = 0; n <= 255; ++n)
        for (const char* ext : {".inf", ".pnf"})
            expected.push_back(win2000::kInf + ("oem" + std::to_string(n) + ext));
    for (const std::string& f : kNt5InfFiles)
        expected.push_back(Below(win2000::kWindows, f.c_str()));

    sim::Scope scope(m);
    {
        CRemovalPlan plan;
        std::vector<std::string> planned;
        std::vector<unsigned> pages;
        EXPECT_EQ(0x01, plan.DetectOnNt5());
        do {
            pages.push_back(plan.Page().Count());
            for (unsigned i = 0; i < plan.Page().Count(); ++i)
                planned.push_back(plan.Page().Item(i));
        } while (plan.NextPageOnNt5());
        EXPECT_EQ(expected, planned);
        EXPECT_EQ(
            std::vector<unsigned>({CRemovalList::kSlots,
                                   static_cast<unsigned>(expected.size()) - CRemovalList::kSlots}),
            pages);
    }
    {
        CRemovalPlan plan;
        plan.DetectOnNt5();
        m.ClearRecord();
        CRemoval removal;
        removal.RemoveOnNt5(plan);
        EXPECT_EQ(expected, Deleted(m));
        EXPECT_EQ(0u, removal.Leftovers().Count());
    }
}

} // namespace
