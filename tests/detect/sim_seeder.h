// Writes an integration case onto the simulated machine.
#pragma once

#include "tests/detect/integration_cases.h"
#include "tests/sim/sim_machine.h"

namespace itest
{

// Passes registry values to the machine unchanged and puts its current windowsDir before each
// file's path, so windowsDir must be set before files are added.
class SimSeeder : public Seeder
{
public:
    explicit SimSeeder(sim::Machine& m) : m_(m), scope_(m) {}
    void SetValue(const RegValue& v) override { m_.SetValue(v.key, v.name, v.type, v.bytes); }
    void AddFile(const FileSeed& f) override { m_.AddFile(m_.windowsDir + f.path, f.bytes); }
    std::string WindowsDir() override { return m_.windowsDir; }

private:
    // Not owned: the machine must outlive the seeder.
    sim::Machine& m_;
    sim::Scope scope_;
};

} // namespace itest
