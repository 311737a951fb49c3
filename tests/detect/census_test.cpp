// The census of sibling adapters, on the simulated machine: which DriverDesc
// texts under the USB device class count as a sibling of the product.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "detect/plan.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/win9x_machine.h"

namespace
{

struct CensusCase {
    const char* name;
    std::vector<std::pair<int, const char*>> usbInstances; // number, DriverDesc
    bool sibling;
};

const std::vector<CensusCase>& Cases()
{
    static const std::vector<CensusCase> cases = {
        {"no USB class instance at all", {}, false},
        {"only the product, in several instances and cases",
         {{0, "KR420-BDX USB Port Adapter"},
          {3, "kr420-bdx usb port adapter"},
          {200, "KR420-BDX USB Port Adapter #2"}},
         false},
        {"other makers' devices only", {{0, "Generic USB Hub"}, {1, "USB Port"}}, false},
        // Each family row, exactly and in another case.
        {"row 2", {{0, "QLMB-207 USB Port Adapter"}}, true},
        {"row 2 in lower case", {{4, "qlmb-207 usb port adapter"}}, true},
        {"row 3", {{0, "VRK USB Port Adapter"}}, true},
        {"row 3 in mixed case", {{9, "Vrk Usb Port ADAPTER"}}, true},
        {"row 4", {{0, "QLMB USB Port Adapter"}}, true},
        {"row 4 in lower case", {{0, "qlmb usb port adapter"}}, true},
        {"row 5", {{0, "ZRD USB Port Adapter"}}, true},
        {"row 5 in lower case", {{0, "zrd usb port adapter"}}, true},
        // Only a row's own count of characters is compared: what follows it
        // does not matter, one character short never matches.
        {"row 3 followed by more text", {{0, "VRK USB Port Adapter (COM4)"}}, true},
        {"row 3 one character short", {{0, "VRK USB Port Adapte"}}, false},
        {"row 5 one character short", {{0, "ZRD USB Port Adapte"}}, false},
        // "QLMB-207" falls under row 2 only: cut short of row 2's 25
        // characters it is no sibling at all, because row 4's fifth
        // character is a blank.
        {"QLMB-207 short of row 2", {{0, "QLMB-207 USB Port Adapte"}}, false},
        {"QLMB-207 alone", {{0, "QLMB-207"}}, false},
        {"a sibling beside the product",
         {{0, "KR420-BDX USB Port Adapter"}, {1, "ZRD USB Port Adapter"}},
         true},
        // The whole range 0000 to 0255 is looked at, nothing beyond it.
        {"a sibling at 0255 after a long gap", {{255, "VRK USB Port Adapter"}}, true},
        {"a sibling at 0256 is out of range", {{256, "VRK USB Port Adapter"}}, false},
    };
    return cases;
}

TEST(HasSiblingAdapters, FamilyRowsOverTheUsbClass)
{
    for (const CensusCase& c : Cases()) {
        sim::Machine m;
        sim::Scope scope(m);
        for (const auto& inst : c.usbInstances)
            m.SetString(win9x::Instance(win9x::kUsbClass, inst.first), "DriverDesc", inst.second);
        CRemovalPlan plan;
        plan.DetectOnWin9x();
        EXPECT_EQ(c.sibling, plan.HasSiblingAdapters()) << c.name;
        EXPECT_TRUE(m.Writes().empty()) << c.name << ": the census only reads";
        EXPECT_EQ(0, m.OpenKeyHandles()) << c.name;
    }
}

// A sibling's text anywhere but in DriverDesc under the USB class, or a
// DriverDesc that cannot be read as text, is no sibling.
TEST(HasSiblingAdapters, LooksOnlyAtReadableDriverDescOfTheUsbClass)
{
    sim::Machine m;
    sim::Scope scope(m);
    m.SetString(win9x::Instance(win9x::kModemClass, 0), "DriverDesc", "VRK USB Port Adapter");
    m.SetString(win9x::Instance(win9x::kWdmClass, 0), "DriverDesc", "ZRD USB Port Adapter");
    m.SetString(win9x::Instance(win9x::kUsbClass, 1), "Description", "QLMB USB Port Adapter");
    m.SetString(win9x::Instance(win9x::kUsbClass, 2), "DriverDesc",
                std::string("VRK USB Port Adapter") + std::string(250, ' '));
    m.DenyKey(win9x::Instance(win9x::kUsbClass, 3));
    m.SetString(win9x::Instance(win9x::kUsbClass, 3), "DriverDesc", "ZRD USB Port Adapter");
    CRemovalPlan plan;
    plan.DetectOnWin9x();
    EXPECT_FALSE(plan.HasSiblingAdapters());
    EXPECT_EQ(0, m.OpenKeyHandles());
}

} // namespace
