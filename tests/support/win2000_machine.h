// A simulated Windows 2000 machine as setup leaves it: its version, the
// Windows folder C:\WINNT and the system folder below it.
#pragma once

#include "tests/sim/sim_machine.h"
#include "tests/support/windows_versions.h"

namespace win2000
{

const char kWindows[] = "C:\\WINNT";
const char kInf[] = "C:\\WINNT\\inf\\";

inline void SeedWindows2000(sim::Machine& m)
{
    m.version = winver::kWin2000;
    m.windowsDir = kWindows;
    m.systemDir = std::string(kWindows) + "\\system32";
}

inline sim::Machine Windows2000()
{
    sim::Machine m;
    SeedWindows2000(m);
    return m;
}

} // namespace win2000
