// The handles that give themselves back (host/handles.h), on the simulated
// machine: what the host handed over goes back exactly once, when the scope
// that took it ends, and nothing goes back where nothing was handed over
// (closing a key that never opened would hand the system a stale handle).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/handles.h"
#include "tests/sim/sim_machine.h"

namespace
{

const char kKey[] = "Software\\KR420\\Held";
const char kFile[] = "C:\\WINDOWS\\INF\\held.inf";

// Each recorded operation becomes one line, with its argument in brackets only when that is not
// zero: an allocation of 64 bytes reads "Alloc -> 1 (64)", while a release with no argument stays
// "Free -> 1".
std::vector<std::string> Record(const sim::Machine& m)
{
    std::vector<std::string> record;
    for (const sim::Op& op : m.ops)
        record.push_back(op.Render() + (op.arg ? " (" + std::to_string(op.arg) + ")" : ""));
    return record;
}

} // namespace

TEST(HandlesThatCloseThemselves, KeyGoesBackOnlyWhenItOpened)
{
    // The seeds are plain function pointers, so a lambda put here may capture nothing; what a row
    // needs has to come from the machine passed in or from the constants above.
    struct {
        const char* name;
        void (*seed)(sim::Machine&);
        LONG result;
    } cases[] = {
        {"there", [](sim::Machine& m) { m.SetString(kKey, "V", "x"); }, ERROR_SUCCESS},
        {"missing", [](sim::Machine&) {}, ERROR_FILE_NOT_FOUND},
        {"denied",
         [](sim::Machine& m) {
             // The key has to exist before it is denied, so that this row expects a refusal and
             // not the result of the missing row.
             m.AddKey(kKey);
             m.DenyKey(kKey);
         },
         ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        c.seed(m);
        // Declared after the machine, so it is destroyed first and the machine outlives its own
        // installation.
        sim::Scope scope(m);
        const bool open = c.result == ERROR_SUCCESS;
        {
            // The inner block ends the key's life before the record is read; without it the
            // closing line would not be there yet.
            CKey key(kKey);
            EXPECT_EQ(c.result, key.Result());
            EXPECT_EQ(open, key.IsOpen());
            EXPECT_EQ(open ? 1 : 0, m.OpenKeyHandles()) << "held for the whole scope";
            if (open) {
                // Eight bytes are ample for the seeded "x" and its terminating zero.
                BYTE buf[8];
                DWORD cb = sizeof(buf);
                EXPECT_EQ(ERROR_SUCCESS, HostRegQueryValue(key, "V", buf, &cb));
            }
        }
        // A missing key leaves the single line ending "-> 2"; one that opened leaves "-> 0", the
        // query and exactly one close. A second close, or one after a failed open, would make the
        // lists differ.
        std::vector<std::string> expected = {"RegOpenKey " + std::string(kKey) + " -> " +
                                             std::to_string(c.result)};
        if (open)
            expected.insert(expected.end(), {"RegQueryValue " + std::string(kKey) + " [V] -> 0",
                                             "RegCloseKey " + std::string(kKey) + " -> 0"});
        EXPECT_EQ(expected, Record(m));
        EXPECT_EQ(0, m.OpenKeyHandles());
    }
}

TEST(HandlesThatCloseThemselves, FileGoesBackOnlyWhenItOpened)
{
    struct {
        const char* name;
        void (*seed)(sim::Machine&);
        bool open;
    } cases[] = {
        {"there", [](sim::Machine& m) { m.AddFile(kFile, "abc"); }, true},
        {"held by another program sharing nothing",
         [](sim::Machine& m) { m.AddFile(kFile, "abc").heldOpen = true; }, false},
        {"denied", [](sim::Machine& m) { m.AddFile(kFile, "abc").openDenied = true; }, false},
        {"missing", [](sim::Machine&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        c.seed(m);
        sim::Scope scope(m);
        {
            CFile file(kFile);
            EXPECT_EQ(c.open, file.IsOpen());
            EXPECT_EQ(c.open ? 1 : 0, m.OpenFileHandles()) << "held for the whole scope";
            if (c.open) {
                // The size is that of the seeded "abc", read through the handle while it is still
                // held.
                EXPECT_EQ(3u, HostGetFileSize(file));
            }
        }
        // Unlike a key, a file records only 1 or 0, so all three failing rows expect the same
        // single line.
        std::vector<std::string> expected = {"OpenFileForRead " + std::string(kFile) + " -> " +
                                             (c.open ? "1" : "0")};
        if (c.open)
            expected.insert(expected.end(), {"GetFileSize " + std::string(kFile) + " -> 3",
                                             "CloseFile " + std::string(kFile) + " -> 1"});
        EXPECT_EQ(expected, Record(m));
        EXPECT_EQ(0, m.OpenFileHandles());
    }
}

TEST(HandlesThatCloseThemselves, HeapBlockGoesBackOnlyWhenTheHeapGaveIt)
{
    for (bool given : {true, false}) {
        SCOPED_TRACE(given ? "given" : "refused");
        sim::Machine m;
        // A limit of 63 refuses the 64 bytes requested below by a margin of one.
        if (!given)
            m.allocFailAbove = 63;
        sim::Scope scope(m);
        {
            CHeapBlock block(64);
            EXPECT_EQ(given, block.Bytes() != NULL);
            EXPECT_EQ(given ? 64u : 0u, m.bytesAllocated) << "held for the whole scope";
            if (given)
                block.Bytes()[63] = 1; // all of it is the caller's
        }
        // The refused request is recorded too, as "Alloc -> 0 (64)", and no release may follow it.
        std::vector<std::string> expected = {given ? "Alloc -> 1 (64)" : "Alloc -> 0 (64)"};
        if (given)
            expected.push_back("Free -> 1");
        EXPECT_EQ(expected, Record(m));
        EXPECT_EQ(0u, m.bytesAllocated);
    }
}
