// The scratch area on the real machine: a key under
// HKEY_LOCAL_MACHINE\Software and a folder on C:, both named after this
// process and test so that the Windows 98 and the Windows XP run of the suite
// can share one prefix at the same time. Seeding uses raw Win32 calls only,
// never the host under test.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scratch.h"
#include "tests/support/windows_versions.h"

namespace contract
{

namespace
{

// Gives "" for a name without a backslash, which is the area itself; that is where AddFolder's
// climb through the parents ends. "a\b\c" gives "a\b".
std::string Parent(const std::string& path)
{
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Describe(const char* what, const std::string& name, DWORD error)
{
    char code[32];
    // The longest code, 4294967295, makes 19 characters and the zero, well within the buffer.
    std::snprintf(code, sizeof(code), " (error %lu)", static_cast<unsigned long>(error));
    return std::string(what) + " " + name + code;
}

std::wstring Wide(const std::string& s)
{
    // One unit per byte and one for the zero is enough, as a double-byte character becomes a
    // single UTF-16 unit. The vector starts out zeroed, so a failed conversion gives an empty
    // string.
    std::vector<WCHAR> w(s.size() + 1);
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), static_cast<int>(w.size()));
    return w.data();
}

// Deletes a key's sub-keys depth first, then the key: Windows NT refuses a
// key that still has sub-keys. Through the wide calls, so that a name the
// ANSI listing cannot give back goes too.
LONG DeleteKeyAndBelow(HKEY hParent, const std::wstring& name)
{
    HKEY h;
    LONG rc = RegOpenKeyExW(hParent, name.c_str(), 0, KEY_READ, &h);
    if (rc != ERROR_SUCCESS)
        return rc;
    for (;;) {
        WCHAR child[MAX_PATH];
        // The index stays 0 because each pass deletes the child it found and the next one moves
        // up. A child that cannot be deleted must therefore end the walk, or the loop would meet
        // it for ever.
        if (RegEnumKeyW(h, 0, child, MAX_PATH) != ERROR_SUCCESS)
            break;
        rc = DeleteKeyAndBelow(h, child);
        if (rc != ERROR_SUCCESS) {
            RegCloseKey(h);
            return rc;
        }
    }
    RegCloseKey(h);
    // The parent needs no delete right on its handle: RegDeleteKeyW checks access on the key being
    // deleted, not on the handle it is named from. KEY_READ is thus enough at each level.
    return RegDeleteKeyW(hParent, name.c_str());
}

// Removes a folder with everything in it, read-only files too.
bool DeleteFolder(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &fd);
    bool ok = true;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string path = dir + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // The call stands before "&& ok" so that an earlier failure does not skip it: as
                // much as possible is removed, and the failure is still remembered.
                ok = DeleteFolder(path) && ok;
            } else {
                // DeleteFileA refuses a read-only file, so the attribute that MakeReadOnly sets is
                // cleared first.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                ok = DeleteFileA(path.c_str()) && ok;
            }
        } while (FindNextFileA(find, &fd));
        // An open search keeps a handle on the folder, which would stop RemoveDirectoryA from
        // taking it away.
        FindClose(find);
    }
    return RemoveDirectoryA(dir.c_str()) && ok;
}

// Stores a REG_SZ of exactly these ANSI bytes, a missing or inner zero
// included. RegSetValueExA cannot do that in Windows 95/98/Me mode, where it
// stores a string only up to its first zero and adds one; the registry keeps
// strings in UTF-16, so the bytes go in as the system would convert them.
LONG SetStringBytes(HKEY h, const std::string& name, const std::string& bytes)
{
    std::vector<WCHAR> wide(bytes.size() + 1);
    // The explicit length converts inner zeros too and adds none at the end, which -1 would do. A
    // length of 0 is an error to MultiByteToWideChar, so an empty string skips the call and stores
    // no bytes.
    int n = bytes.empty()
                ? 0
                : MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                      wide.data(), static_cast<int>(wide.size()));
    if (n == 0 && !bytes.empty())
        return static_cast<LONG>(GetLastError());
    std::vector<WCHAR> wname(name.size() + 1);
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wname.data(), static_cast<int>(wname.size()));
    // The size is in bytes, not characters: "VRKUSB" without a zero gives n = 6 and stores 12
    // bytes. The spare unit in the buffer is never counted.
    return RegSetValueExW(h, wname.data(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.data()),
                          static_cast<DWORD>(n * sizeof(WCHAR)));
}

std::string UniqueName()
{
    // Tells apart the areas one process makes, one per check; the process id tells apart runs
    // going on at the same time.
    static int sequence = 0;
    char name[64];
    std::snprintf(name, sizeof(name), "KR420HostContract-%lu-%d",
                  static_cast<unsigned long>(GetCurrentProcessId()), ++sequence);
    return name;
}

// The constructor makes the folder and the key, the seeding calls fill them, and Remove takes both
// away. Files held open are kept as handles in held_ and have to be closed before the folder can
// go. A seeding failure is recorded at the caller's line and does not stop the check.
class Win32Scratch : public Scratch
{
public:
    explicit Win32Scratch(const std::string& unique)
        : Scratch("Software\\" + unique, "C:\\" + unique)
    {
        // CreateDirectoryA fails if the folder is already there, so a leftover of the same name is
        // reported and not silently reused.
        if (!CreateDirectoryA(Path("").c_str(), NULL))
            ADD_FAILURE() << Describe("cannot create", Path(""), GetLastError());
        AddKey("", Here());
    }

    // Covers an area destroyed without Remove: the handles are given back, but the folder and the
    // key stay.
    ~Win32Scratch() override { CloseHeld(); }

    void AddKey(const std::string& rel, Here at) override
    {
        HKEY h;
        // Creates missing parents on the way and merely opens a key that exists, so seeding the
        // same key twice keeps its values and sub-keys.
        LONG rc = RegCreateKeyExA(HKEY_LOCAL_MACHINE, Key(rel).c_str(), 0, NULL, 0, KEY_ALL_ACCESS,
                                  NULL, &h, NULL);
        if (rc != ERROR_SUCCESS) {
            ADD_FAILURE_AT(at.file, at.line) << Describe("cannot create key", Key(rel), rc);
            return;
        }
        RegCloseKey(h);
    }

    void AddChain(const std::string& rel, int levels, const std::string& name, Here at) override
    {
        HKEY h;
        LONG rc = RegCreateKeyExA(HKEY_LOCAL_MACHINE, Key(rel).c_str(), 0, NULL, 0, KEY_ALL_ACCESS,
                                  NULL, &h, NULL);
        // h is the deepest key so far. Its handle is closed after each step whether or not the
        // child was made, so at most two are open at once, and after a failed step there is none
        // left to close.
        for (int i = 0; rc == ERROR_SUCCESS && i < levels; ++i) {
            HKEY hChild;
            rc = RegCreateKeyExA(h, name.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hChild, NULL);
            RegCloseKey(h);
            h = hChild;
        }
        if (rc != ERROR_SUCCESS) {
            ADD_FAILURE_AT(at.file, at.line) << Describe("cannot create chain", Key(rel), rc);
            return;
        }
        RegCloseKey(h);
    }

    void AddUnlistableKey(const std::string& rel, Here at) override
    {
        // U+0101, Latin small a with macron: not in code page 932 or 1252.
        std::wstring path = Wide(Key(rel)) + L"\\unlist\u0101ble";
        HKEY h;
        LONG rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS,
                                  NULL, &h, NULL);
        if (rc != ERROR_SUCCESS) {
            ADD_FAILURE_AT(at.file, at.line) << Describe("cannot create key below", Key(rel), rc);
            return;
        }
        RegCloseKey(h);
    }

    void SetValue(const std::string& rel, const std::string& name, DWORD type,
                  const std::string& bytes, Here at) override
    {
        HKEY h;
        LONG rc = RegCreateKeyExA(HKEY_LOCAL_MACHINE, Key(rel).c_str(), 0, NULL, 0, KEY_ALL_ACCESS,
                                  NULL, &h, NULL);
        if (rc == ERROR_SUCCESS) {
            // RegSetValueExA converts only string types, so REG_BINARY and REG_DWORD bytes go in
            // unchanged; REG_SZ needs the wide route to keep its exact bytes.
            rc = type == REG_SZ ? SetStringBytes(h, name, bytes)
                                : RegSetValueExA(h, name.c_str(), 0, type,
                                                 reinterpret_cast<const BYTE*>(bytes.data()),
                                                 static_cast<DWORD>(bytes.size()));
            RegCloseKey(h);
        }
        if (rc != ERROR_SUCCESS)
            ADD_FAILURE_AT(at.file, at.line)
                << Describe("cannot set value", Key(rel) + " [" + name + "]", rc);
    }

    bool KeyExists(const std::string& rel) override
    {
        HKEY h;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, Key(rel).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
            return false;
        RegCloseKey(h);
        return true;
    }

    void AddFolder(const std::string& rel, Here at) override
    {
        // Climbs until it meets a folder that exists or the area itself, then creates downwards,
        // as CreateDirectoryA makes one level only. For "a\b" it makes a, then a\b.
        if (rel.empty() || FolderExists(rel))
            return;
        AddFolder(Parent(rel), at);
        if (!CreateDirectoryA(Path(rel).c_str(), NULL))
            ADD_FAILURE_AT(at.file, at.line)
                << Describe("cannot create folder", Path(rel), GetLastError());
    }

    void AddFile(const std::string& rel, const std::string& bytes, Here at) override
    {
        AddFolder(Parent(rel), at);
        HANDLE h = CreateFileA(Path(rel).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD written = 0;
        bool ok = h != INVALID_HANDLE_VALUE &&
                  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL) &&
                  written == bytes.size();
        // Read before CloseHandle, which may replace the error of the open or the write.
        DWORD error = GetLastError();
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        if (!ok)
            ADD_FAILURE_AT(at.file, at.line) << Describe("cannot write", Path(rel), error);
    }

    void MakeReadOnly(const std::string& rel, Here at) override
    {
        if (!SetFileAttributesA(Path(rel).c_str(), FILE_ATTRIBUTE_READONLY))
            ADD_FAILURE_AT(at.file, at.line)
                << Describe("cannot make read-only", Path(rel), GetLastError());
    }

    void HoldOpen(const std::string& rel, Here at) override { Hold(rel, GENERIC_READ, 0, at); }

    void HoldOpenSharingRead(const std::string& rel, Here at) override
    {
        Hold(rel, GENERIC_READ, FILE_SHARE_READ, at);
    }

    void HoldOpenWriting(const std::string& rel, Here at) override
    {
        // FILE_SHARE_DELETE is left out, and that is what makes a deletion by others fail while
        // reads and writes go through.
        Hold(rel, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, at);
    }

    bool FileExists(const std::string& rel) override
    {
        DWORD a = GetFileAttributesA(Path(rel).c_str());
        // INVALID_FILE_ATTRIBUTES has all its bits set, the directory bit among them, so a missing
        // name has to be ruled out before that bit means anything.
        return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool FolderExists(const std::string& rel) override
    {
        DWORD a = GetFileAttributesA(Path(rel).c_str());
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
    }

    DWORD StartedAs() override
    {
        // An unset variable and a name not in the table both end in 0.
        const char* name = std::getenv("KR420_WINVER");
        for (const winver::WineVersion& v : winver::kWineVersions)
            if (name != nullptr && std::strcmp(name, v.name) == 0)
                return v.packed;
        return 0;
    }

    bool Remove() override
    {
        // Must come first: a held file shares no deletion, so DeleteFolder would leave it and its
        // folder behind.
        CloseHeld();
        DeleteFolder(Path(""));
        DeleteKeyAndBelow(HKEY_LOCAL_MACHINE, Wide(Key("")));
        // The results of the two deletions are not used; looking again decides, and it also counts
        // a key or folder that was never created as removed.
        return !KeyExists("") && GetFileAttributesA(Path("").c_str()) == INVALID_FILE_ATTRIBUTES;
    }

private:
    // Another handle of this process stands for the other program: sharing
    // is decided between handles, whichever process holds them.
    void Hold(const std::string& rel, DWORD access, DWORD share, Here at)
    {
        // OPEN_EXISTING means the file must have been seeded before it is held; a missing one is
        // reported, not created.
        HANDLE h = CreateFileA(Path(rel).c_str(), access, share, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
        if (h == INVALID_HANDLE_VALUE) {
            ADD_FAILURE_AT(at.file, at.line) << Describe("cannot hold", Path(rel), GetLastError());
            return;
        }
        held_.push_back(h);
    }

    void CloseHeld()
    {
        for (HANDLE h : held_)
            CloseHandle(h);
        // Emptied so that the destructor, running after Remove, does not close the same handles
        // twice.
        held_.clear();
    }

    std::vector<HANDLE> held_;
};

} // namespace

std::unique_ptr<Scratch> NewScratch()
{
    return std::unique_ptr<Scratch>(new Win32Scratch(UniqueName()));
}

} // namespace contract
