// Detection through the Win32 host under Wine, in the Windows mode of its
// cases (built twice: KR_WINE_NT5 0 for Windows 98, 1 for Windows 2000):
// the real registry calls, real files in the INF folder and the system's
// own IsTextUnicode must give the outcome the simulated machine gives.
#include <gtest/gtest.h>

#include <vector>

#include "detect/plan.h"
#include "host/host.h"
#include "tests/detect/wine_seeder.h"

namespace
{

struct System {
    unsigned major;
    bool win9xLine; // bit 31 of the version
    std::vector<itest::Case> (*cases)();
    bool nt5;
};

#if KR_WINE_NT5
const System kSystem = {5, false, itest::Windows2000Cases, true};
#else
const System kSystem = {4, true, itest::Windows98Cases, false};
#endif

TEST(DetectionOnWine, RunsAsTheSystemOfItsCases)
{
    DWORD v = HostGetVersion();
    EXPECT_EQ(kSystem.major, v & 0xFF);
    EXPECT_EQ(kSystem.win9xLine, (v & 0x80000000u) != 0);
}

TEST(DetectionOnWine, SameOutcomeAsTheSimulatedMachine)
{
    for (const itest::Case& c : kSystem.cases()) {
        SCOPED_TRACE(c.name);
        itest::Win32Seeder seeder;
        ASSERT_TRUE(seeder.InfFolderIsClean());
        itest::ExpectOutcome(c, seeder, kSystem.nt5);
    }
}

} // namespace
