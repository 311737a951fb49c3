// A simulated machine behind the host interface (host/host.h): a registry
// tree with typed raw values, files with contents and attributes, scripted
// message boxes, fault injection and an ordered record of every host call.
// Tests build one, install it with sim::Scope, run the program's real code
// and read back what it did.
#pragma once

#include <windows.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/windows_versions.h"

namespace sim
{

// One host call as the program made it.
struct Op {
    std::string call;           // "RegOpenKey", "RegQueryValue", "DeleteFile", ...
    std::string path;           // key path, file path or message text; "" when none
    std::string name;           // value name, caption; "" when none
    long result;                // what the call returned to the program
    unsigned long arg;          // a size, a style; 0 when none
    std::string Render() const; // "DeleteFile C:\WINDOWS\INF\X.INF -> 1"
};

struct MessageBoxCall {
    std::string text;
    std::string caption;
    UINT style;
    bool dialogClosedBefore; // WM_CLOSE had reached the dialog before the box
    DWORD pressed;           // the moment of the press the box was handed
};

struct Value {
    DWORD type;
    std::string bytes; // exactly the stored bytes
};

struct File {
    std::string path; // as first written, for listings
    std::string bytes;
    bool readOnly = false;                     // DeleteFile fails with access denied
    DWORD attributes = FILE_ATTRIBUTE_ARCHIVE; // the others besides read-only
    bool attributesLocked = false;             // SetFileAttributes fails (no right to change them)
    bool heldOpen = false;                     // another program holds it with no sharing
    bool heldSharingRead = false; // another program holds it, letting others only read it
    bool sizeFails = false;       // GetFileSize fails
    bool readFails = false;       // ReadFile fails
    long shortRead = -1;          // when >= 0, a read returns at most this many bytes
    bool openDenied = false;      // CreateFile fails with access denied
    // Another program has it open for writing, letting others read and
    // write it (a log or an editor's file): the program's own reads, which
    // share writing, open it; a deletion is refused.
    bool heldWriting = false;
    // When not 0, GetFileAttributes fails with this code (5, 32): the file
    // is there but cannot be looked at.
    LONG attributesError = 0;
};

class Machine
{
public:
    Machine();

    // --- What the host reports about the system.
    DWORD version = winver::kWin98;
    UINT ansiCodePage = 932; // Japanese; 1252 plays a Western Windows
    std::string windowsDir = "C:\\WINDOWS";
    std::string systemDir = "C:\\WINDOWS\\SYSTEM";
    bool windowsDirFails = false; // GetWindowsDirectory returns 0
    bool systemDirFails = false;
    std::string moduleFileName = "C:\\KR420\\KR420Uninst.exe";
    // What HostGetCommandLine gives: the arguments after the program's name
    // (the name itself and how Windows quotes it are the Win32 host's part).
    std::string commandArguments;
    // The INF folder has its Other folder from the start; false plays a
    // Windows that never had a maker's INF copied there, and has none.
    bool infOther = true;

    // --- Registry (paths under HKEY_LOCAL_MACHINE, compared as Fold does).
    void AddKey(const std::string& path); // with its parents
    void SetValue(const std::string& key, const std::string& name, DWORD type,
                  const std::string& bytes); // creates the key
    // REG_SZ; with terminated the stored bytes end with a zero byte.
    void SetString(const std::string& key, const std::string& name, const std::string& text,
                   bool terminated = true);
    void SetDword(const std::string& key, const std::string& name, DWORD v);
    bool KeyExists(const std::string& path) const;
    bool ValueExists(const std::string& key, const std::string& name) const;
    std::vector<std::string> Keys() const; // every key, sorted case-insensitively
    void DenyKey(const std::string& path); // open and delete fail with 5
    // Listed by RegEnumKeyExA under a name that does not open again (Wine
    // shows characters outside the ANSI code page as '?'): a key tree
    // deletion passes it over, and the keys above it stay (see DeleteTree).
    void UnnameKey(const std::string& path);
    // RegQueryInfoKeyA fails on the key with access denied, so that its
    // sub-keys cannot be counted (it may still be listed).
    void FailSubKeyCount(const std::string& path);
    // The names RegEnumKeyExA lists under path, in the order it lists them:
    // each sub-key's own name as first written, sorted as Fold compares
    // them; an unnamed key's with '?' for its first character.
    std::vector<std::string> SubKeyNames(const std::string& path) const;

    // --- Files (case-insensitive paths). A file's folders exist from when it
    // is added on, and so do the Windows and system directories and the INF
    // folder with its Other folder (unless infOther is false); AddFolder
    // adds an empty one. A folder
    // answers as on Windows: its attributes have FILE_ATTRIBUTE_DIRECTORY,
    // DeleteFile and CreateFile fail on it with access denied, and
    // SetFileAttributes changes the others.
    File& AddFile(const std::string& path, const std::string& bytes = std::string());
    // With its parents; returns the folder's attributes, to set others
    // (read-only, hidden) beside FILE_ATTRIBUTE_DIRECTORY.
    DWORD& AddFolder(const std::string& path);
    bool FolderExists(const std::string& path) const;
    // A folder's attributes; INVALID_FILE_ATTRIBUTES when it is not one.
    DWORD FolderAttributes(const std::string& path) const;
    bool FileExists(const std::string& path) const;
    File* FindFile(const std::string& path);
    std::vector<std::string> Files() const;

    // --- Memory for file contents.
    long allocFailAbove = -1;      // when >= 0, HostAlloc of more bytes fails
    long allocFailAt = -1;         // when >= 0, the HostAlloc numbered so in allocations fails
    size_t allocations = 0;        // HostAlloc calls so far, failed ones too
    bool guardAllocations = false; // buffers end against a no-access page
    std::string staleHeapBytes;    // when set, new blocks hold these bytes, repeated, as
                                   // memory that held something before
    size_t bytesAllocated = 0;
    size_t peakBytesAllocated = 0;

    // --- IsTextUnicode: unset, the simulation answers with the same tests
    // as Windows' function for what the program meets (see sim_host.cpp).
    int isTextUnicodeOverride = -1;

    // --- Message boxes: answers in order; IDOK when the script runs out.
    std::deque<int> boxAnswers;
    // Run once while the next box is shown, as its modal loop would dispatch
    // a message queued for the dialog (a second press, say).
    std::function<void()> whileBoxShown;
    std::vector<MessageBoxCall> boxes;
    // What HostBeginWork answers as the moment of the press: each box must be
    // handed it back.
    DWORD pressedAt = 0x5EED0000;
    bool dialogClosed = false;
    int restartRequests = 0;
    UINT restartFlags = 0; // of the last request

    // --- The record.
    std::vector<Op> ops;
    void Record(const char* call, const std::string& path, const std::string& name, long result,
                unsigned long arg = 0);
    // Every call that changes the machine, rendered, in order.
    std::vector<std::string> Writes() const;
    // Only the calls named, rendered, in order.
    std::vector<std::string> Calls(const std::set<std::string>& names) const;
    void ClearRecord() { ops.clear(); }

    // --- Handles the program holds now (should be 0 after each call of it).
    int OpenKeyHandles() const { return static_cast<int>(openKeys_.size()); }
    int OpenFileHandles() const { return static_cast<int>(openFiles_.size()); }

    // --- Used by the host functions.
    struct KeyData {
        std::string path;
        std::map<std::string, std::pair<std::string, Value>> values; // lower name -> (name, value)
        bool denied = false;
        bool unnamed = false;
        bool countFails = false;
    };
    KeyData* FindKey(const std::string& path);
    LONG OpenKey(const std::string& path, HKEY* phKey);
    KeyData* KeyForHandle(HKEY h);
    bool CloseKey(HKEY h);
    LONG DeleteTree(const std::string& path);
    HANDLE OpenFile(const std::string& path, DWORD* pError);
    struct OpenFileState {
        std::string lowerPath;
        size_t pos;
    };
    OpenFileState* FileForHandle(HANDLE h);
    bool CloseFile(HANDLE h);
    bool DeleteFile(const std::string& path, DWORD* pError);
    DWORD GetFileAttributes(const std::string& path, DWORD* pError);
    bool SetFileAttributes(const std::string& path, DWORD attributes);
    void* Alloc(DWORD cb);
    void Free(void* p);

private:
    std::map<std::string, KeyData> keys_;  // lower path -> key
    std::map<std::string, File> files_;    // lower path -> file
    std::map<std::string, DWORD> folders_; // lower path -> attributes
    std::map<unsigned, std::string> openKeys_;
    std::map<unsigned, OpenFileState> openFiles_;
    unsigned nextHandle_ = 0x100;
    struct Block {
        size_t size;
        void* base; // what to give back
        bool virtualAlloc;
    };
    std::map<void*, Block> blocks_;
};

// Names are text in code page 932, the machine's ANSI code page: a byte
// after a lead byte (0x81-0x9F, 0xE0-0xFC) is part of its character, so the
// 0x5C of 表 or ソ is no backslash and the 0x41 of ア (0x83 0x41) no 'A'.
//
// Lower-cases the letters that have a case, as the registry and the file
// system compare names (in Unicode, on Windows NT and under Wine): A-Z, and
// the full-width Latin, the Greek and the Cyrillic capitals.
std::string Fold(const std::string& s);
// The path without its last name, "" for a name alone.
std::string Parent(const std::string& path);

// Installs a machine behind the host functions for the scope's lifetime.
class Scope
{
public:
    explicit Scope(Machine& m);
    ~Scope();
};

Machine& Current();

} // namespace sim
