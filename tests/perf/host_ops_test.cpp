// The host work of both detections on machines that fill every numbered
// slot, held against what each detection promises (perf_machines.h): one
// key or file at a time, nothing probed twice, every numbered slot looked
// at, a bounded cost per slot, and each OEM copy read once into one buffer
// released before the next.
#include <gtest/gtest.h>

#include <string>

#include "detect/plan.h"
#include "tests/perf/perf_machines.h"
#include "tests/support/removal_list.h"
#include "tests/sim/sim_machine.h"

namespace
{

class Win98Ops : public ::testing::TestWithParam<perf::Win98Machine>
{
};

TEST_P(Win98Ops, KeepTheirPromises)
{
    const perf::Win98Machine& w = GetParam();
    sim::Machine m;
    std::string report;
    EXPECT_TRUE(perf::DetectOnWin9xWithinBounds(m, w, &report)) << report;
}

INSTANTIATE_TEST_SUITE_P(Machines, Win98Ops, ::testing::ValuesIn(perf::kWin98Machines));

class Nt5Ops : public ::testing::TestWithParam<perf::Nt5Machine>
{
};

TEST_P(Nt5Ops, KeepTheirPromisesWithOneBufferAtATime)
{
    const perf::Nt5Machine& w = GetParam();
    sim::Machine m;
    sim::Scope scope(m);
    CRemovalPlan inst;
    DetectionVerdict verdict;
    std::string report;
    EXPECT_TRUE(perf::DetectOnNt5WithinBounds(m, inst, w, &verdict, &report)) << report;

    // One buffer, exactly as large as its file, read whole, given back
    // before the next file is opened; besides it, only the list's paths.
    EXPECT_GE(m.peakBytesAllocated, w.cbFile);
    EXPECT_LE(m.peakBytesAllocated, w.cbFile + RemovalListBytes(inst));
    EXPECT_EQ(RemovalListBytes(inst), m.bytesAllocated);
    EXPECT_EQ(0, m.OpenFileHandles());
    long held = 0;
    bool open = false;
    for (const sim::Op& op : m.ops) {
        if (op.call == "OpenFileForRead") {
            EXPECT_EQ(0, held) << "a file opened while the last one's buffer is held";
            open = op.result != 0;
        } else if (op.call == "CloseFile") {
            open = false;
        } else if (op.call == "Alloc" && open) {
            EXPECT_EQ(0, held) << "a second buffer while one is held";
            EXPECT_EQ(w.cbFile, op.arg);
            ++held;
        } else if (op.call == "Free" && open) {
            --held;
        }
    }

    unsigned matches = 0;
    for (int n = 0, copy = 0; n < perf::kInstances; n += w.nStep, ++copy)
        matches += w.nMatchEvery && copy % w.nMatchEvery == 0;
    EXPECT_EQ(2 * matches, inst.Page().Count());
    EXPECT_EQ(matches ? VERDICT_FOUND : 0, verdict);
}

INSTANTIATE_TEST_SUITE_P(Machines, Nt5Ops, ::testing::ValuesIn(perf::kNt5Machines));

} // namespace
