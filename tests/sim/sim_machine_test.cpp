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

// The simulation's HostRegDeleteTree answers as the host's walk does: 2 only
// for a key that is not there, 0 when it is gone, another code when it stays;
// a listed child that does not open is passed over and keeps the keys above
// it, as Wine refuses their deletion.
TEST(SimMachine, DeleteTreeSays2OnlyOfAMissingKey)
{
    const std::string top = "ENUM\\USB\\VID_0D5A&PID_0213";
    struct Case {
        const char* what;
        void (*fault)(sim::Machine&, const std::string&);
        LONG rc;
        std::vector<std::string> left; // below the top, the top with them
    };
    const Case cases[] = {
        {"nothing in the way", [](sim::Machine&, const std::string&) {}, 0, {}},
        {"a child that does not open by its listed name",
         [](sim::Machine& m, const std::string& t) { m.UnnameKey(t + "\\b"); },
         ERROR_ACCESS_DENIED,
         {"", "\\b", "\\b\\1"}},
        {"the top may not be deleted",
         [](sim::Machine& m, const std::string& t) { m.DenyKey(t); },
         ERROR_ACCESS_DENIED,
         {"", "\\a", "\\a\\1", "\\b", "\\b\\1"}},
    };
    for (DWORD version : {winver::kWinXp, winver::kWin98})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(version & 0x80000000 ? "98, " : "XP, ") + c.what);
            sim::Machine m;
            m.version = version;
            sim::Scope scope(m);
            m.AddKey(top + "\\a\\1");
            m.AddKey(top + "\\b\\1");
            m.AddKey("ENUM\\USB\\VID_0D5A&PID_0214");
            c.fault(m, top);
            EXPECT_EQ(c.rc, HostRegDeleteTree(top.c_str()));
            std::vector<std::string> left = {"ENUM", "ENUM\\USB"};
            for (const std::string& rel : c.left)
                left.push_back(top + rel);
            left.push_back("ENUM\\USB\\VID_0D5A&PID_0214");
            EXPECT_EQ(left, m.Keys());
        }
}

} // namespace
