/*
 * Keeps a registry, a file system and a heap in ordinary maps and answers requests on them with
 * Win32 error codes. Tests fill the maps through the Add and Set methods; the host functions then
 * reach the same machine through Current(), which works only while a Scope is alive. Keys and
 * files are looked up by folded path, while the stored entry keeps the spelling it was given. An
 * open handle is a number that leads to a folded path, so each use looks the entry up again.
 * Nothing here records itself: the host functions call Record, so a test's own setup leaves no
 * trace in ops.
 */
#include "sim_machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/support/fold.h"

namespace sim
{

namespace
{
// Not owned; null outside a Scope, which Current() treats as fatal.
Machine* g_current = nullptr;

// The program's code has no exceptions: a misuse ends the test at once.
[[noreturn]] void Fatal(const char* what)
{
    std::fprintf(stderr, "simulated machine: %s\n", what);
    // abort() need not flush streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

bool LeadByte(char c)
{
    // Where char is signed, 0x81 would read as -127 and fail both range tests, so the byte is
    // compared unsigned.
    const unsigned char b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
} // namespace

std::string Parent(const std::string& path)
{
    // The last backslash that is a character of its own; the byte after a lead byte is stepped
    // over. "C:\表" is 43 3A 5C 95 5C: the 5C at index 2 counts, the one at index 4 belongs to 95,
    // and the result is "C:".
    size_t slash = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i)
        if (LeadByte(path[i]))
            ++i;
        else if (path[i] == '\\')
            slash = i;
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Fold(const std::string& s)
{
    // Bytes are replaced in place, none added or dropped, so a folded path is as long as the
    // original. SubKeyNames relies on this to cut names out of the original spelling.
    std::string r = s;
    for (size_t i = 0; i < r.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(r[i]);
        if (!LeadByte(r[i])) {
            r[i] = fold::AZ(r[i]);
            continue;
        }
        // A lead byte that ends the string has no second byte to fold and stays as it is.
        if (++i == r.size())
            break;
        // Only the second byte changes, since both cases share their lead byte: 82 60 becomes 82
        // 81, and 83 9F becomes 83 BF. In the Cyrillic row 84 4E becomes 84 7E, but 84 4F becomes
        // 84 80, one further on.
        unsigned t = static_cast<unsigned char>(r[i]);
        if (c == 0x82 && t >= 0x60 && t <= 0x79) // Ａ-Ｚ
            t += 0x21;
        else if (c == 0x83 && t >= 0x9F && t <= 0xB6) // Α-Ω
            t += 0x20;
        else if (c == 0x84 && t >= 0x40 && t <= 0x60) // А-Я; а-я skip 0x7F
            t += 0x30 + (t >= 0x4F ? 1 : 0);
        r[i] = static_cast<char>(t);
    }
    return r;
}

std::string Op::Render() const
{
    std::string s = call;
    if (!path.empty())
        s += " " + path;
    if (!name.empty())
        s += " [" + name + "]";
    // arg is left out of the text, so calls that differ only in a size or style render alike.
    char tail[32];
    std::snprintf(tail, sizeof(tail), " -> %ld", result);
    return s + tail;
}

Machine::Machine() {}

void Machine::AddKey(const std::string& path)
{
    // Climbs from the key towards the root and stops at the first key already there, whose parents
    // must then be there too; DeleteTree keeps that true by keeping every key above one that
    // stays. With A present, adding A\B\C stores C, then B, and leaves A's spelling and flags
    // alone.
    for (std::string p = path; !p.empty(); p = Parent(p)) {
        std::string lower = Fold(p);
        if (keys_.count(lower))
            break;
        keys_[lower].path = p;
    }
}

void Machine::SetValue(const std::string& key, const std::string& name, DWORD type,
                       const std::string& bytes)
{
    AddKey(key);
    // A value whose name folds the same is replaced whole: spelling, type and bytes.
    keys_[Fold(key)].values[Fold(name)] = std::make_pair(name, Value{type, bytes});
}

void Machine::SetString(const std::string& key, const std::string& name, const std::string& text,
                        bool terminated)
{
    // The zero is part of the stored bytes: "AB" takes three bytes, or two when terminated is
    // false.
    SetValue(key, name, REG_SZ, terminated ? text + std::string(1, '\0') : text);
}

void Machine::SetDword(const std::string& key, const std::string& name, DWORD v)
{
    // The bytes as they lie in memory, low byte first on Windows: 1 is stored as 01 00 00 00.
    SetValue(key, name, REG_DWORD, std::string(reinterpret_cast<const char*>(&v), 4));
}

bool Machine::KeyExists(const std::string& path) const
{
    return keys_.count(Fold(path)) != 0;
}

bool Machine::ValueExists(const std::string& key, const std::string& name) const
{
    auto it = keys_.find(Fold(key));
    return it != keys_.end() && it->second.values.count(Fold(name)) != 0;
}

std::vector<std::string> Machine::Keys() const
{
    std::vector<std::string> r;
    for (const auto& k : keys_)
        r.push_back(k.second.path);
    return r;
}

void Machine::DenyKey(const std::string& path)
{
    AddKey(path);
    keys_[Fold(path)].denied = true;
}

void Machine::UnnameKey(const std::string& path)
{
    AddKey(path);
    keys_[Fold(path)].unnamed = true;
}

void Machine::FailSubKeyCount(const std::string& path)
{
    AddKey(path);
    keys_[Fold(path)].countFails = true;
}

std::vector<std::string> Machine::SubKeyNames(const std::string& path) const
{
    // The closing backslash keeps A\BC from passing as a sub-key of A\B.
    const std::string prefix = Fold(path) + "\\";
    std::vector<std::string> names;
    for (const auto& k : keys_) {
        if (k.first.compare(0, prefix.size(), prefix) != 0 ||
            k.first.find('\\', prefix.size()) != std::string::npos)
            continue;
        // The offset was measured on the folded prefix but cuts the unfolded path, which works
        // because folding keeps the length.
        std::string name = k.second.path.substr(prefix.size());
        if (k.second.unnamed && !name.empty())
            name[0] = '?';
        names.push_back(name);
    }
    return names;
}

File& Machine::AddFile(const std::string& path, const std::string& bytes)
{
    if (!Parent(path).empty())
        AddFolder(Parent(path));
    File& f = files_[Fold(path)];
    // Adding a path again starts from a fresh File and drops the faults and attributes set before.
    // Map entries do not move, so the returned reference holds until the file is deleted.
    f = File();
    f.path = path;
    f.bytes = bytes;
    return f;
}

DWORD& Machine::AddFolder(const std::string& path)
{
    // emplace leaves a folder that is already stored, and its attributes, untouched.
    for (std::string p = Parent(path); !p.empty(); p = Parent(p))
        folders_.emplace(Fold(p), FILE_ATTRIBUTE_DIRECTORY);
    return folders_.emplace(Fold(path), FILE_ATTRIBUTE_DIRECTORY).first->second;
}

bool Machine::FolderExists(const std::string& path) const
{
    const std::string lower = Fold(path);
    if (folders_.count(lower))
        return true;
    // The folders every Windows has, and those above them.
    std::vector<std::string> standards = {windowsDir, systemDir, windowsDir + "\\inf"};
    if (infOther)
        standards.push_back(windowsDir + "\\inf\\Other");
    // A path also counts when it lies above a standard folder: "c:" passes because "c:\windows"
    // begins with "c:\".
    for (const std::string& standard : standards) {
        const std::string folded = Fold(standard);
        if (folded == lower || folded.compare(0, lower.size() + 1, lower + "\\") == 0)
            return true;
    }
    return false;
}

DWORD Machine::FolderAttributes(const std::string& path) const
{
    // The stored entry comes first, since SetFileAttributes stores one even for a standard folder,
    // with whatever was set on it.
    auto folder = folders_.find(Fold(path));
    if (folder != folders_.end())
        return folder->second;
    return FolderExists(path) ? FILE_ATTRIBUTE_DIRECTORY : INVALID_FILE_ATTRIBUTES;
}

bool Machine::FileExists(const std::string& path) const
{
    return files_.count(Fold(path)) != 0;
}

File* Machine::FindFile(const std::string& path)
{
    auto it = files_.find(Fold(path));
    return it == files_.end() ? nullptr : &it->second;
}

std::vector<std::string> Machine::Files() const
{
    std::vector<std::string> r;
    for (const auto& f : files_)
        r.push_back(f.second.path);
    return r;
}

void Machine::Record(const char* call, const std::string& path, const std::string& name,
                     long result, unsigned long arg)
{
    ops.push_back(Op{call, path, name, result, arg});
}

std::vector<std::string> Machine::Writes() const
{
    // These must match the names the host functions pass to Record; a new host call that changes
    // the machine has to be added here to show up.
    static const std::set<std::string> writes = {"RegDeleteTree", "DeleteFile", "SetFileAttributes",
                                                 "RequestRestart"};
    return Calls(writes);
}

std::vector<std::string> Machine::Calls(const std::set<std::string>& names) const
{
    std::vector<std::string> r;
    for (const Op& op : ops)
        if (names.count(op.call))
            r.push_back(op.Render());
    return r;
}

Machine::KeyData* Machine::FindKey(const std::string& path)
{
    auto it = keys_.find(Fold(path));
    return it == keys_.end() ? nullptr : &it->second;
}

LONG Machine::OpenKey(const std::string& path, HKEY* phKey)
{
    // A failed open clears the caller's handle, as Wine does.
    KeyData* k = FindKey(path);
    if (k == nullptr || path.empty()) {
        *phKey = NULL;
        return ERROR_FILE_NOT_FOUND;
    }
    if (k->denied) {
        *phKey = NULL;
        return ERROR_ACCESS_DENIED;
    }
    // Keys and files draw from one counter, so a number is never both a key handle and a file
    // handle.
    unsigned h = nextHandle_++;
    // The path is held, not a pointer to the key: if the key is deleted while open, KeyForHandle
    // finds nothing, yet CloseKey still succeeds.
    openKeys_[h] = Fold(path);
    *phKey = reinterpret_cast<HKEY>(static_cast<uintptr_t>(h));
    return ERROR_SUCCESS;
}

Machine::KeyData* Machine::KeyForHandle(HKEY h)
{
    auto it = openKeys_.find(static_cast<unsigned>(reinterpret_cast<uintptr_t>(h)));
    if (it == openKeys_.end())
        return nullptr;
    auto k = keys_.find(it->second);
    return k == keys_.end() ? nullptr : &k->second;
}

bool Machine::CloseKey(HKEY h)
{
    return openKeys_.erase(static_cast<unsigned>(reinterpret_cast<uintptr_t>(h))) != 0;
}

LONG Machine::DeleteTree(const std::string& path)
{
    std::string lower = Fold(path);
    if (path.empty() || !keys_.count(lower))
        return ERROR_FILE_NOT_FOUND;
    // A denied top key refuses the whole call before anything is erased.
    if (keys_[lower].denied)
        return ERROR_ACCESS_DENIED;
    // As the host walks the tree on Windows: a key that may not be deleted
    // stays, with everything below it (it cannot be opened to be emptied)
    // and every key above it; all the others go. A key listed under a name
    // that does not open is passed over, and its parent's deletion is then
    // refused, on both lines under Wine: it stays like one that may not be
    // deleted.
    auto below = [](const std::string& k, const std::string& top) {
        return k.compare(0, top.size() + 1, top + "\\") == 0;
    };
    // The names are copied first, because erasing a key while walking keys_ would invalidate the
    // loop's iterator.
    std::vector<std::string> subtree, kept;
    for (const auto& k : keys_)
        if (k.first == lower || below(k.first, lower)) {
            subtree.push_back(k.first);
            if (k.second.denied || k.second.unnamed)
                kept.push_back(k.first);
        }
    bool stays = false;
    // With A\B denied, deleting A keeps A\B, A\B\C below it and A above it; only A\D goes. The
    // call then reports access denied although part of the tree is gone.
    for (const std::string& k : subtree) {
        bool keep = false;
        for (const std::string& d : kept)
            keep = keep || k == d || below(d, k) || below(k, d);
        if (keep)
            stays = true;
        else
            keys_.erase(k);
    }
    return stays ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

DWORD Machine::GetFileAttributes(const std::string& path, DWORD* pError)
{
    const File* f = FindFile(path);
    if (f == nullptr) {
        *pError = 0;
        if (FolderExists(path))
            return FolderAttributes(path);
        // "Path not found" when the folder it would be in is missing too (or
        // is a file).
        *pError = FolderExists(Parent(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        return INVALID_FILE_ATTRIBUTES;
    }
    *pError = static_cast<DWORD>(f->attributesError);
    if (f->attributesError != 0)
        return INVALID_FILE_ATTRIBUTES;
    // Attributes need no open: a file held by another program, or one that
    // refuses to be opened, still shows them.
    DWORD a =
        (f->attributes & ~FILE_ATTRIBUTE_READONLY) | (f->readOnly ? FILE_ATTRIBUTE_READONLY : 0);
    // Windows shows FILE_ATTRIBUTE_NORMAL only when no other attribute is set: archive with
    // read-only gives 0x21, neither gives 0x80.
    return a == 0 ? FILE_ATTRIBUTE_NORMAL : a;
}

bool Machine::SetFileAttributes(const std::string& path, DWORD attributes)
{
    File* f = FindFile(path);
    if (f == nullptr && FolderExists(path)) {
        // A folder stays one whatever is set. (Wine keeps a read-only
        // attribute set on a folder only when it comes from the Unix side.)
        DWORD& a = folders_.emplace(Fold(path), FILE_ATTRIBUTE_DIRECTORY).first->second;
        // Setting FILE_ATTRIBUTE_NORMAL clears the others, which leaves just the directory bit.
        a = (attributes == FILE_ATTRIBUTE_NORMAL ? 0 : attributes) | FILE_ATTRIBUTE_DIRECTORY;
        return true;
    }
    if (f == nullptr || f->attributesLocked)
        return false;
    // Read-only lives in its own flag, which DeleteFile tests, and is masked out of attributes;
    // GetFileAttributes joins the two again. Setting 0x21 stores readOnly and 0x20.
    f->readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    f->attributes = attributes == FILE_ATTRIBUTE_NORMAL ? 0 : attributes & ~FILE_ATTRIBUTE_READONLY;
    return true;
}

HANDLE Machine::OpenFile(const std::string& path, DWORD* pError)
{
    File* f = FindFile(path);
    if (f == nullptr) {
        *pError = FolderExists(path) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    if (f->openDenied) {
        *pError = ERROR_ACCESS_DENIED;
        return INVALID_HANDLE_VALUE;
    }
    // A holder that lets others read does not stand in the way, nor does a
    // writer that shares reading and writing, since the program's reads
    // share writing; nor do the program's own read handles.
    if (f->heldOpen) {
        *pError = ERROR_SHARING_VIOLATION;
        return INVALID_HANDLE_VALUE;
    }
    unsigned h = nextHandle_++;
    // Each open has its own read position, starting at the first byte.
    openFiles_[h] = OpenFileState{Fold(path), 0};
    *pError = 0;
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h));
}

Machine::OpenFileState* Machine::FileForHandle(HANDLE h)
{
    auto it = openFiles_.find(static_cast<unsigned>(reinterpret_cast<uintptr_t>(h)));
    return it == openFiles_.end() ? nullptr : &it->second;
}

bool Machine::CloseFile(HANDLE h)
{
    return openFiles_.erase(static_cast<unsigned>(reinterpret_cast<uintptr_t>(h))) != 0;
}

bool Machine::DeleteFile(const std::string& path, DWORD* pError)
{
    File* f = FindFile(path);
    if (f == nullptr) {
        *pError = FolderExists(path) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
        return false;
    }
    // Tested before sharing, so a file both read-only and held reports access denied.
    if (f->readOnly || f->openDenied) {
        *pError = ERROR_ACCESS_DENIED;
        return false;
    }
    if (f->heldOpen || f->heldSharingRead || f->heldWriting) {
        *pError = ERROR_SHARING_VIOLATION;
        return false;
    }
    for (const auto& h : openFiles_)
        if (h.second.lowerPath == Fold(path)) {
            *pError = ERROR_SHARING_VIOLATION; // the program's own handle does not share deletion
            return false;
        }
    // No handle is open on the file by now, so the path behind an open file handle always finds
    // its file.
    files_.erase(Fold(path));
    *pError = 0;
    return true;
}

void* Machine::Alloc(DWORD cb)
{
    // Numbers start at 0 and failed calls use one up too: allocFailAt of 0 fails the first call.
    const size_t number = allocations++;
    if (allocFailAt >= 0 && number == static_cast<size_t>(allocFailAt))
        return nullptr;
    if (allocFailAbove >= 0 && cb > static_cast<unsigned long>(allocFailAbove))
        return nullptr;
    void* p = nullptr;
    Block b{cb, nullptr, false};
    if (guardAllocations) {
        // The buffer's last byte sits just before a no-access page, so any
        // read past its end faults at once.
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        size_t page = si.dwPageSize;
        // Rounds cb up to whole pages, with one more page behind them. With 4096-byte pages, 5000
        // bytes take 8192: the block starts at base + 3192 and ends right at the no-access page.
        // For cb of 0 a page is still taken and the block's address is the no-access page itself.
        size_t data = (cb + page - 1) / page * page;
        if (data == 0)
            data = page;
        char* base = static_cast<char*>(
            VirtualAlloc(nullptr, data + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (base == nullptr)
            return nullptr;
        DWORD old;
        VirtualProtect(base + data, page, PAGE_NOACCESS, &old);
        p = base + data - cb;
        b.base = base;
        b.virtualAlloc = true;
    } else {
        // malloc(0) may return null, which the caller would take for a failure.
        p = std::malloc(cb ? cb : 1);
        b.base = p;
    }
    // The pattern repeats to the block's end: "AB" over 5 bytes gives ABABA. Testing for an empty
    // pattern first also avoids a remainder by zero.
    for (size_t i = 0; !staleHeapBytes.empty() && i < cb; ++i)
        static_cast<char*>(p)[i] = staleHeapBytes[i % staleHeapBytes.size()];
    blocks_[p] = b;
    // Counts live bytes as requested, without page rounding; Free takes them off again, while the
    // peak only rises.
    bytesAllocated += cb;
    peakBytesAllocated = std::max(peakBytesAllocated, bytesAllocated);
    return p;
}

void Machine::Free(void* p)
{
    // Freeing a block twice also ends here, since its entry went with the first call.
    auto it = blocks_.find(p);
    if (it == blocks_.end())
        Fatal("HostFree of a block that HostAlloc did not give");
    bytesAllocated -= it->second.size;
    // Each block remembers how it was obtained, so guardAllocations may change between Alloc and
    // Free. VirtualFree with MEM_RELEASE needs the base address and a size of 0, not the pointer
    // handed out.
    if (it->second.virtualAlloc)
        VirtualFree(it->second.base, 0, MEM_RELEASE);
    else
        std::free(it->second.base);
    blocks_.erase(it);
}

Scope::Scope(Machine& m)
{
    // The machine is only pointed to and must outlive the scope.
    g_current = &m;
}

Scope::~Scope()
{
    // Clears the pointer instead of restoring an earlier one, so scopes must not be nested.
    g_current = nullptr;
}

Machine& Current()
{
    if (g_current == nullptr)
        Fatal("no simulated machine installed (sim::Scope)");
    return *g_current;
}

} // namespace sim
