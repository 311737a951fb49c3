// The scratch area on the simulated machine: a fresh sim::Machine per check,
// installed behind the host functions, seeded and looked at through its own
// API.
#include <cstdlib>

#include "scratch.h"
#include "tests/sim/sim_machine.h"

namespace contract
{

namespace
{

using sim::Parent;

class SimScratch : public Scratch
{
public:
    SimScratch() : Scratch("Software\\KR420HostContract", "C:\\KR420HostContract"), scope_(machine_)
    {
        machine_.AddKey(Key(""));
        machine_.AddFolder(Path(""));
        // Started with the arguments the run names, as the Win32 run is.
        if (const char* args = std::getenv("KR420_ARGUMENTS"))
            machine_.commandArguments = args;
    }

    void AddKey(const std::string& rel, Here) override { machine_.AddKey(Key(rel)); }

    void SetValue(const std::string& rel, const std::string& name, DWORD type,
                  const std::string& bytes, Here) override
    {
        machine_.SetValue(Key(rel), name, type, bytes);
    }

    bool KeyExists(const std::string& rel) override { return machine_.KeyExists(Key(rel)); }
    // The whole path goes to the machine in one call, with no stepping from level to level:
    // AddChain("Deep", 3, "0000") adds Deep\0000\0000\0000. With levels at 0 it adds rel alone.
    void AddChain(const std::string& rel, int levels, const std::string& name, Here) override
    {
        std::string path = Key(rel);
        for (int i = 0; i < levels; ++i)
            path += "\\" + name;
        machine_.AddKey(path);
    }

    void AddUnlistableKey(const std::string& rel, Here) override
    {
        machine_.UnnameKey(Key(rel) + "\\unlistable");
    }

    void AddFolder(const std::string& rel, Here) override { machine_.AddFolder(Path(rel)); }

    void AddFile(const std::string& rel, const std::string& bytes, Here at) override
    {
        AddFolder(Parent(rel), at);
        machine_.AddFile(Path(rel), bytes);
    }

    void MakeReadOnly(const std::string& rel, Here at) override
    {
        // A file that was not seeded is reported by Find and gives null; the check then goes on
        // without the flag.
        if (sim::File* f = Find(rel, at))
            f->readOnly = true;
    }

    void HoldOpen(const std::string& rel, Here at) override
    {
        if (sim::File* f = Find(rel, at))
            f->heldOpen = true;
    }

    void HoldOpenSharingRead(const std::string& rel, Here at) override
    {
        if (sim::File* f = Find(rel, at))
            f->heldSharingRead = true;
    }

    void HoldOpenWriting(const std::string& rel, Here at) override
    {
        if (sim::File* f = Find(rel, at))
            f->heldWriting = true;
    }

    bool FileExists(const std::string& rel) override { return machine_.FileExists(Path(rel)); }

    bool FolderExists(const std::string& rel) override { return machine_.FolderExists(Path(rel)); }

    DWORD StartedAs() override { return machine_.version; }

    // The machine goes with the check; every handle the host gave out must
    // have been given back by then, as on Windows they would leak.
    bool Remove() override
    {
        // A leaked handle fails the check here with its own message. The result stays true, so
        // TearDown does not report an incomplete removal as well.
        EXPECT_EQ(0, machine_.OpenKeyHandles()) << "registry handles left open";
        EXPECT_EQ(0, machine_.OpenFileHandles()) << "file handles left open";
        return true;
    }

private:
    sim::File* Find(const std::string& rel, Here at)
    {
        sim::File* f = machine_.FindFile(Path(rel));
        if (f == nullptr)
            ADD_FAILURE_AT(at.file, at.line) << "no file " << Path(rel) << " was seeded";
        return f;
    }

    // Declared before scope_, which is built from it: members are built in this order and
    // destroyed in reverse, so the machine outlives its scope.
    sim::Machine machine_;
    sim::Scope scope_;
};

} // namespace

std::unique_ptr<Scratch> NewScratch()
{
    return std::unique_ptr<Scratch>(new SimScratch());
}

} // namespace contract
