// The file calls: the attributes that say whether a file is there (asked by
// detection, the removal and the look after it) and that a read-only file
// has cleared before its deletion, the whole-file read of an OEM INF copy,
// the deletion, and what each of them does with a folder.
#include <algorithm>
#include <string>

#include "host/host.h"
#include "scratch.h"

namespace contract
{
namespace
{

// Bytes of every value, zeros and high bytes among them. Detection reads an
// INF whole in one call, so the checks use files larger than 64 KiB.
std::string Contents(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

// The machine the file checks start on.
void SeedFiles(Scratch& s)
{
    s.AddFile("inf\\plain.inf", "[Version]\r\nSignature=\"$CHICAGO$\"\r\n");
    s.AddFile("inf\\empty.inf", "");
    s.AddFile("inf\\readonly.inf", "[Version]\r\n");
    s.MakeReadOnly("inf\\readonly.inf");
    s.AddFile("inf\\held.inf", "[Version]\r\n");
    s.HoldOpen("inf\\held.inf");
    s.AddFile("inf\\shared.inf", "[Version]\r\n");
    s.HoldOpenSharingRead("inf\\shared.inf");
    s.AddFile("inf\\heldro.inf", "[Version]\r\n");
    s.MakeReadOnly("inf\\heldro.inf");
    s.HoldOpen("inf\\heldro.inf");
    s.AddFolder("inf\\Other");
}

struct ExistsCase {
    const char* rel;
    BOOL exists;
};

TEST_F(HostContract, IsFileOnlyForFiles)
{
    SeedFiles(S());
    const ExistsCase cases[] = {
        {"inf\\plain.inf", TRUE},
        {"INF\\PLAIN.INF", TRUE},
        {"inf\\empty.inf", TRUE},
        {"inf\\readonly.inf", TRUE},
        {"inf\\held.inf", TRUE}, // access 0 is not refused by another program's lock
        {"inf\\shared.inf", TRUE},
        {"inf\\Other", FALSE}, // a folder
        {"inf", FALSE},
        {"inf\\missing.inf", FALSE},
        {"missing\\plain.inf", FALSE},
        {"inf\\plain.inf\\plain.inf", FALSE}, // a file where a folder should be
    };
    for (const ExistsCase& c : cases)
        EXPECT_EQ(c.exists != FALSE, HostIsFile(S().Path(c.rel).c_str())) << c.rel;
}

TEST_F(HostContract, OpenSizeAndReadGiveTheWholeFileInOneRead)
{
    const std::string bytes = Contents(70000);
    S().AddFile("inf\\oem3.inf", bytes);

    HANDLE h = HostOpenFileForRead(S().Path("inf\\oem3.inf").c_str());
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    ASSERT_EQ(bytes.size(), HostGetFileSize(h));
    std::string buf(bytes.size() + 16, '\x5A');
    DWORD cbRead = 12345;
    EXPECT_TRUE(HostReadFile(h, &buf[0], static_cast<DWORD>(buf.size()), &cbRead));
    EXPECT_EQ(bytes.size(), cbRead);
    EXPECT_TRUE(buf.compare(0, bytes.size(), bytes) == 0) << "the bytes read differ";
    EXPECT_EQ(std::string(16, '\x5A'), buf.substr(bytes.size())) << "written past the file";

    // At the end a read succeeds with nothing.
    cbRead = 12345;
    EXPECT_TRUE(HostReadFile(h, &buf[0], 16, &cbRead));
    EXPECT_EQ(0u, cbRead);
    HostCloseFile(h);
}

TEST_F(HostContract, AnEmptyFileHasSizeZeroAndReadsNothing)
{
    S().AddFile("inf\\oem0.inf", "");
    HANDLE h = HostOpenFileForRead(S().Path("inf\\oem0.inf").c_str());
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(0u, HostGetFileSize(h));
    char buf[4];
    DWORD cbRead = 99;
    EXPECT_TRUE(HostReadFile(h, buf, 0, &cbRead));
    EXPECT_EQ(0u, cbRead);
    HostCloseFile(h);
}

TEST_F(HostContract, OpenForReadOnlyWhatCanBeRead)
{
    SeedFiles(S());
    const ExistsCase cases[] = {
        {"inf\\plain.inf", TRUE},      {"inf\\readonly.inf", TRUE},
        {"inf\\shared.inf", TRUE},  // another program's handle lets others read
        {"inf\\held.inf", FALSE},   // another program's handle has no sharing
        {"inf\\heldro.inf", FALSE}, // the same
        {"inf\\Other", FALSE},         {"inf\\missing.inf", FALSE},
        {"missing\\plain.inf", FALSE},
    };
    for (const ExistsCase& c : cases) {
        HANDLE h = HostOpenFileForRead(S().Path(c.rel).c_str());
        EXPECT_EQ(c.exists, h != INVALID_HANDLE_VALUE) << c.rel;
        if (h != INVALID_HANDLE_VALUE)
            HostCloseFile(h);
    }
}

// The program's own read handle lets others read and write the file but
// not delete it: while it is open the file can be opened again, its
// existence and attributes show, and it cannot be deleted.
TEST_F(HostContract, TheProgramsOwnReadHandleSharesReadingNotDeletion)
{
    S().AddFile("inf\\oem1.inf", "[Version]\r\n");
    const std::string path = S().Path("inf\\oem1.inf");
    HANDLE h = HostOpenFileForRead(path.c_str());
    ASSERT_NE(INVALID_HANDLE_VALUE, h);

    DWORD attributes = 0;
    EXPECT_EQ(0, HostGetFileAttributes(path.c_str(), &attributes));
    HANDLE second = HostOpenFileForRead(path.c_str());
    EXPECT_NE(INVALID_HANDLE_VALUE, second);
    if (second != INVALID_HANDLE_VALUE)
        HostCloseFile(second);
    EXPECT_FALSE(HostDeleteFile(path.c_str()));
    EXPECT_TRUE(S().FileExists("inf\\oem1.inf"));

    HostCloseFile(h);
    EXPECT_TRUE(HostDeleteFile(path.c_str()));
    EXPECT_FALSE(S().FileExists("inf\\oem1.inf"));
}

// A program writing a file with reading and writing shared (a log, an
// editor's file) does not keep the program from reading it whole, since the
// host's reads share writing; it does keep the file from being deleted.
TEST_F(HostContract, AFileAnotherProgramWritesIsReadWholeButNotDeleted)
{
    const std::string bytes = "[Strings]\r\nDevDesc=\"KR420-BDX USB Port Adapter\"\r\n";
    S().AddFile("inf\\oem2.inf", bytes);
    S().HoldOpenWriting("inf\\oem2.inf");
    const std::string path = S().Path("inf\\oem2.inf");

    HANDLE h = HostOpenFileForRead(path.c_str());
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << "refused with error " << GetLastError();
    EXPECT_EQ(bytes.size(), HostGetFileSize(h));
    std::string buf(bytes.size() + 8, '\x5A');
    DWORD cbRead = 0;
    EXPECT_TRUE(HostReadFile(h, &buf[0], static_cast<DWORD>(buf.size()), &cbRead));
    EXPECT_EQ(bytes, buf.substr(0, cbRead));
    HostCloseFile(h);

    DWORD attributes = 0;
    EXPECT_EQ(0, HostGetFileAttributes(path.c_str(), &attributes));
    EXPECT_EQ(0u, attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    SetLastError(0);
    EXPECT_FALSE(HostDeleteFile(path.c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());
    EXPECT_TRUE(S().FileExists("inf\\oem2.inf"));
}

// What the second look after a deletion rests on: 2 and 3 say a path is
// gone; anything that is there answers with its attributes, whoever holds
// it open and however.
TEST_F(HostContract, FileAttributesSayWhatIsThere)
{
    SeedFiles(S());
    const struct {
        const char* rel;
        LONG rc;
        DWORD set;   // attributes that must be there
        DWORD unset; // attributes that must not
    } cases[] = {
        {"inf\\plain.inf", 0, 0, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY},
        {"INF\\PLAIN.INF", 0, 0, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY},
        {"inf\\readonly.inf", 0, FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_DIRECTORY},
        {"inf\\held.inf", 0, 0, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY},
        {"inf\\shared.inf", 0, 0, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY},
        {"inf\\heldro.inf", 0, FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_DIRECTORY},
        {"inf\\Other", 0, FILE_ATTRIBUTE_DIRECTORY, 0},
        {"inf\\missing.inf", ERROR_FILE_NOT_FOUND, 0, 0},
        {"missing\\plain.inf", ERROR_PATH_NOT_FOUND, 0, 0},
        {"inf\\plain.inf\\plain.inf", ERROR_PATH_NOT_FOUND, 0, 0}, // a file where a folder is
    };
    for (const auto& c : cases) {
        DWORD attributes = 0x12345678;
        EXPECT_EQ(c.rc, HostGetFileAttributes(S().Path(c.rel).c_str(), &attributes)) << c.rel;
        if (c.rc != 0) {
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, attributes) << c.rel;
            continue;
        }
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, attributes) << c.rel;
        EXPECT_EQ(c.set, attributes & c.set) << c.rel;
        EXPECT_EQ(0u, attributes & c.unset) << c.rel;
    }
}

// The read-only attribute comes off and goes back on, other attributes
// kept, also while another program holds the file with no sharing; with it
// off, only the holder keeps the file from being deleted.
TEST_F(HostContract, ReadOnlyIsClearedAndRestored)
{
    SeedFiles(S());
    for (const char* rel : {"inf\\readonly.inf", "inf\\heldro.inf"}) {
        SCOPED_TRACE(rel);
        const std::string path = S().Path(rel);
        DWORD before = 0;
        ASSERT_EQ(0, HostGetFileAttributes(path.c_str(), &before));
        ASSERT_NE(0u, before & FILE_ATTRIBUTE_READONLY);
        EXPECT_FALSE(HostDeleteFile(path.c_str())) << "a read-only file is refused";

        DWORD others = before & ~FILE_ATTRIBUTE_READONLY;
        EXPECT_TRUE(HostSetFileAttributes(path.c_str(), others ? others : FILE_ATTRIBUTE_NORMAL));
        DWORD cleared = 0;
        EXPECT_EQ(0, HostGetFileAttributes(path.c_str(), &cleared));
        EXPECT_EQ(0u, cleared & FILE_ATTRIBUTE_READONLY);
        EXPECT_EQ(others, cleared & ~FILE_ATTRIBUTE_NORMAL);

        EXPECT_TRUE(HostSetFileAttributes(path.c_str(), before));
        DWORD restored = 0;
        EXPECT_EQ(0, HostGetFileAttributes(path.c_str(), &restored));
        EXPECT_EQ(before, restored);
    }
    // Cleared, the plain read-only file goes; the held one stays all the same.
    for (const char* rel : {"inf\\readonly.inf", "inf\\heldro.inf"})
        EXPECT_TRUE(HostSetFileAttributes(S().Path(rel).c_str(), FILE_ATTRIBUTE_NORMAL)) << rel;
    EXPECT_TRUE(HostDeleteFile(S().Path("inf\\readonly.inf").c_str()));
    EXPECT_FALSE(S().FileExists("inf\\readonly.inf"));
    EXPECT_FALSE(HostDeleteFile(S().Path("inf\\heldro.inf").c_str()));
    EXPECT_TRUE(S().FileExists("inf\\heldro.inf"));

    EXPECT_FALSE(
        HostSetFileAttributes(S().Path("inf\\missing.inf").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(S().FileExists("inf\\missing.inf")) << "setting attributes creates nothing";
}

TEST_F(HostContract, DeleteRemovesFilesAndRefusesTheRest)
{
    SeedFiles(S());
    struct DeleteCase {
        const char* rel;
        BOOL deleted;
    } cases[] =
        {
            {"inf\\PLAIN.inf", TRUE},     {"inf\\empty.inf", TRUE},
            {"inf\\readonly.inf", FALSE}, {"inf\\held.inf", FALSE},
            {"inf\\shared.inf", FALSE}, // the holder lets others read it, not delete it
            {"inf\\missing.inf", FALSE},  {"missing\\plain.inf", FALSE},
        };
    for (const DeleteCase& c : cases) {
        bool before = S().FileExists(c.rel);
        EXPECT_EQ(c.deleted, HostDeleteFile(S().Path(c.rel).c_str())) << c.rel;
        EXPECT_EQ(before && !c.deleted, S().FileExists(c.rel)) << c.rel;
    }
    EXPECT_FALSE(HostDeleteFile(S().Path("inf\\Other").c_str())) << "a folder is not a file";
    EXPECT_TRUE(S().FolderExists("inf\\Other"));
}

// A folder that bears a file's name, with a file inside: its attributes say
// it is a folder, it cannot be opened or deleted as a file (access denied),
// and its attributes other than FILE_ATTRIBUTE_DIRECTORY can be changed;
// none of it reaches the file inside. (A read-only attribute set on a folder
// is dropped by Wine, which keeps it only from the Unix side.)
TEST_F(HostContract, AFolderIsNotAFile)
{
    S().AddFile("inf\\x.inf\\inner.inf", "[Version]\r\n");
    const std::string folder = S().Path("inf\\x.inf");
    const std::string inner = S().Path("inf\\x.inf\\inner.inf");
    DWORD innerBefore = 0;
    ASSERT_EQ(0, HostGetFileAttributes(inner.c_str(), &innerBefore));

    DWORD attributes = 0;
    EXPECT_EQ(0, HostGetFileAttributes(folder.c_str(), &attributes));
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY), attributes);
    EXPECT_FALSE(HostIsFile(folder.c_str()));

    SetLastError(0);
    HANDLE h = HostOpenFileForRead(folder.c_str());
    EXPECT_EQ(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    if (h != INVALID_HANDLE_VALUE)
        HostCloseFile(h);

    SetLastError(0);
    EXPECT_FALSE(HostDeleteFile(folder.c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());

    EXPECT_TRUE(HostSetFileAttributes(folder.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(0, HostGetFileAttributes(folder.c_str(), &attributes));
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN), attributes);
    EXPECT_TRUE(HostSetFileAttributes(folder.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(0, HostGetFileAttributes(folder.c_str(), &attributes));
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY), attributes);

    EXPECT_TRUE(S().FolderExists("inf\\x.inf"));
    EXPECT_FALSE(S().FileExists("inf\\x.inf"));
    EXPECT_TRUE(S().FileExists("inf\\x.inf\\inner.inf"));
    DWORD innerAfter = 0;
    EXPECT_EQ(0, HostGetFileAttributes(inner.c_str(), &innerAfter));
    EXPECT_EQ(innerBefore, innerAfter);
}

TEST_F(HostContract, AllocGivesWhatTheHeapCanAndNullOtherwise)
{
    // A zero-byte INF gets a zero-byte buffer.
    void* none = HostAlloc(0);
    EXPECT_NE(nullptr, none);
    HostFree(none);

    void* p = HostAlloc(70000);
    ASSERT_NE(nullptr, p);
    std::fill(static_cast<char*>(p), static_cast<char*>(p) + 70000, 'x');
    HostFree(p);

    // The largest size GetFileSize reports for a real file.
    void* huge = HostAlloc(INVALID_FILE_SIZE - 1);
    EXPECT_EQ(nullptr, huge);
    if (huge != nullptr)
        HostFree(huge);
    HostFree(nullptr);
}

} // namespace
} // namespace contract
