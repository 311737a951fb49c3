// The simulated machine deletes a key tree as the Win32 host's walk does on
// Windows: what may not be deleted stays, with the keys above it and below
// it, and everything else goes.
#include <gtest/gtest.h>

#include "host/host.h"
#include "tests/sim/sim_machine.h"

namespace
{

TEST(SimMachine, AnUndeletableGrandchildLeavesEverythingElseDeleted)
{
    sim::Machine m;
    sim::Scope scope(m);
    const std::string top = "ENUM\\USB\\VID_0D5A&PID_0213";
    for (const char* a : {"a", "b", "c"})
        for (const char* b : {"1", "2", "3"})
            m.AddKey(top + "\\" + a + "\\" + b + "\\LogConfig");
    m.DenyKey(top + "\\b\\2");
    m.AddKey("ENUM\\USB\\VID_0D5A&PID_0214");

    EXPECT_NE(0, HostRegDeleteTree(top.c_str()));
    const std::vector<std::string> left = {"ENUM",
                                           "ENUM\\USB",
                                           top,
                                           top + "\\b",
                                           top + "\\b\\2",
                                           top + "\\b\\2\\LogConfig",
                                           "ENUM\\USB\\VID_0D5A&PID_0214"};
    EXPECT_EQ(left, m.Keys());
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, HostRegDeleteTree((top + "\\a").c_str()));
}

} // namespace
