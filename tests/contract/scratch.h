// The host contract: what the program's callers rely on from each host call
// (host/host.h), checked once against two machines. The checks seed a
// scratch area through a Scratch, call the host functions on it and look at
// the result through the Scratch again. contract_win32 links the Win32 host
// and seeds the Wine prefix's real registry and C: drive with raw Win32
// calls; contract_sim links the simulated machine and seeds it. A check that
// passes on both means the simulation answers as Windows does.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace contract
{

// Where a seeding helper was called from, so that a failure to seed points
// at the check that asked for it.
struct Here {
    const char* file;
    int line;
    Here(const char* f = __builtin_FILE(), int l = __builtin_LINE()) : file(f), line(l) {}
};

// A scratch area of one machine: a registry key under HKEY_LOCAL_MACHINE and
// a folder, both empty at first. Relative names below it use backslashes;
// "" names the area itself. Seeding creates missing parents.
class Scratch
{
public:
    virtual ~Scratch() {}

    // The full names the host functions are given.
    std::string Key(const std::string& rel) const { return Join(keyRoot_, rel); }
    std::string Path(const std::string& rel) const { return Join(folderRoot_, rel); }

    virtual void AddKey(const std::string& rel, Here at = Here()) = 0;
    // A value of any type with exactly these bytes stored.
    virtual void SetValue(const std::string& rel, const std::string& name, DWORD type,
                          const std::string& bytes, Here at = Here()) = 0;
    virtual bool KeyExists(const std::string& rel) = 0;
    // A chain of levels keys, each named name, below rel: created one level
    // at a time, as Windows opens at most 32 levels in one call.
    virtual void AddChain(const std::string& rel, int levels, const std::string& name,
                          Here at = Here()) = 0;
    // A key below rel that RegEnumKeyExA lists under a name that does not
    // open: its name has a character outside the ANSI code page, which the
    // listing turns into '?'.
    virtual void AddUnlistableKey(const std::string& rel, Here at = Here()) = 0;

    virtual void AddFolder(const std::string& rel, Here at = Here()) = 0;
    virtual void AddFile(const std::string& rel, const std::string& bytes, Here at = Here()) = 0;
    virtual void MakeReadOnly(const std::string& rel, Here at = Here()) = 0;
    // Another program opens the file for reading and keeps it open until
    // the area is removed: with no sharing at all, or letting others read it
    // (FILE_SHARE_READ) but not write or delete it.
    virtual void HoldOpen(const std::string& rel, Here at = Here()) = 0;
    virtual void HoldOpenSharingRead(const std::string& rel, Here at = Here()) = 0;
    // Another program opens the file for writing (GENERIC_WRITE) and keeps
    // it open, letting others read and write it but not delete it.
    virtual void HoldOpenWriting(const std::string& rel, Here at = Here()) = 0;
    virtual bool FileExists(const std::string& rel) = 0; // a file, not a folder
    virtual bool FolderExists(const std::string& rel) = 0;

    // GetVersion's packed value for the Windows the machine was started as;
    // 0 when the run does not say.
    virtual DWORD StartedAs() = 0;

    // Removes the area with everything in it. False when any of it is left.
    virtual bool Remove() = 0;

protected:
    Scratch(const std::string& keyRoot, const std::string& folderRoot)
        : keyRoot_(keyRoot), folderRoot_(folderRoot)
    {
    }

private:
    static std::string Join(const std::string& root, const std::string& rel)
    {
        return rel.empty() ? root : root + "\\" + rel;
    }
    std::string keyRoot_;
    std::string folderRoot_;
};

// A fresh scratch area on the machine this test program checks.
std::unique_ptr<Scratch> NewScratch();

// Every check starts on an empty scratch area and leaves nothing behind.
class HostContract : public ::testing::Test
{
protected:
    void SetUp() override { scratch_ = NewScratch(); }
    void TearDown() override
    {
        EXPECT_TRUE(scratch_->Remove()) << "the scratch area was not removed completely";
    }
    Scratch& S() { return *scratch_; }

private:
    std::unique_ptr<Scratch> scratch_;
};

} // namespace contract
