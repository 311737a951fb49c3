// Detection on Windows 95/98/Me follows a USB class instance of the product
// through its DeviceKey to the device only while the flavour is open: once
// one device is on the VRKUSB stack, another device key read could change
// neither the verdict, nor a flag, nor the instances detection records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detect/plan.h"
#include "tests/support/plan_items.h"
#include "tests/detect/detect_support.h"
#include "tests/sim/sim_machine.h"

namespace
{

using rows::Instance;
using rows::kUsbClass;

struct UsbInstance {
    int k;
    const char* device; // the Device value of its device; nullptr: no DeviceKey
};

std::string DeviceKeyOf(int k)
{
    return "5&1A2B3C4D&0&" + std::to_string(k);
}

TEST(DetectOnWin9x, ReadsDeviceKeysOnlyUntilOneIsOnTheVxdStack)
{
    const struct {
        const char* name;
        std::vector<UsbInstance> instances;
        std::vector<int> devicesRead; // the instances whose device is opened, in order
        DetectionVerdict verdict;
        bool vxd;
    } cases[] = {
        {"three on VRKUSB: the first decides",
         {{2, "VRKUSB"}, {5, "VRKUSB"}, {9, "VRKUSB.SYS"}},
         {2},
         0x01,
         true},
        {"another device first, then VRKUSB",
         {{2, "USBSER"}, {5, "VRKUSB"}, {9, "VRKUSB"}},
         {2, 5},
         0x01,
         true},
        {"no device on VRKUSB", {{2, "USBSER"}, {5, "USBSER"}}, {2, 5}, 0, false},
        {"VRKUSB, then one without DeviceKey, then VRKUSB",
         {{2, "VRKUSB"}, {4, nullptr}, {6, "VRKUSB"}},
         {2},
         0x03,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        for (const UsbInstance& u : c.instances) {
            m.SetString(Instance(kUsbClass, u.k), "DriverDesc", dt::kProductDesc);
            if (u.device == nullptr)
                continue;
            m.SetString(Instance(kUsbClass, u.k), "DeviceKey", DeviceKeyOf(u.k));
            m.SetString(dt::kUsbDevice + DeviceKeyOf(u.k), "Device", u.device);
        }
        sim::Scope scope(m);
        CRemovalPlan inst;
        EXPECT_EQ(c.verdict, inst.DetectOnWin9x());
        EXPECT_EQ(c.vxd, inst.IsVxdInstall());
        EXPECT_FALSE(inst.IsWdmInstall());
        std::vector<int> devicesRead;
        for (const sim::Op& op : m.ops)
            for (const UsbInstance& u : c.instances)
                if (op.call == "RegOpenKey" && u.device != nullptr &&
                    op.path == dt::kUsbDevice + DeviceKeyOf(u.k))
                    devicesRead.push_back(u.k);
        EXPECT_EQ(c.devicesRead, devicesRead);
        // Every instance naming the product is in the plan, with its
        // DeviceKey read or not.
        for (int k = 0; k <= 255; ++k) {
            bool named = false;
            for (const UsbInstance& u : c.instances)
                named |= u.k == k;
            EXPECT_EQ(named, Planned(inst, Instance(kUsbClass, k))) << k;
        }
    }
}

} // namespace
