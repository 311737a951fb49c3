// The host interface on the simulated machine: each call acts on
// sim::Current() and is recorded there.
#include "host/host.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "sim_machine.h"

using sim::Current;

namespace
{

UINT CopyDirectory(const char* call, const std::string& dir, bool fails, char* buf, UINT cb)
{
    UINT r;
    if (fails) {
        r = 0;
    } else if (dir.size() + 1 > cb) {
        r = static_cast<UINT>(dir.size() + 1); // Win32: the size needed, buffer untouched
    } else {
        std::memcpy(buf, dir.c_str(), dir.size() + 1);
        r = static_cast<UINT>(dir.size());
    }
    Current().Record(call, "", "", static_cast<long>(r), cb);
    return r;
}

} // namespace

DWORD HostGetVersion()
{
    Current().Record("GetVersion", "", "", static_cast<long>(Current().version));
    return Current().version;
}

UINT HostGetAnsiCodePage()
{
    Current().Record("GetAnsiCodePage", "", "", static_cast<long>(Current().ansiCodePage));
    return Current().ansiCodePage;
}

DWORD HostGetCommandLine(char* buf, DWORD cb)
{
    const std::string& args = Current().commandArguments;
    const DWORD n = static_cast<DWORD>(args.size());
    if (n < cb)
        std::memcpy(buf, args.c_str(), n + 1);
    else if (cb != 0)
        buf[0] = '\0';
    Current().Record("GetCommandLine", args, "", static_cast<long>(n), cb);
    return n;
}

UINT HostGetWindowsDirectory(char* buf, UINT cb)
{
    return CopyDirectory("GetWindowsDirectory", Current().windowsDir, Current().windowsDirFails,
                         buf, cb);
}

UINT HostGetSystemDirectory(char* buf, UINT cb)
{
    return CopyDirectory("GetSystemDirectory", Current().systemDir, Current().systemDirFails, buf,
                         cb);
}

LONG HostRegOpenKey(const char* path, HKEY* phKey)
{
    LONG rc = Current().OpenKey(path, phKey);
    Current().Record("RegOpenKey", path, "", rc);
    return rc;
}

LONG HostRegQueryValue(HKEY hKey, const char* name, BYTE* buf, DWORD* pcb)
{
    sim::Machine& m = Current();
    sim::Machine::KeyData* k = m.KeyForHandle(hKey);
    LONG rc;
    if (k == nullptr) {
        rc = ERROR_INVALID_HANDLE;
    } else {
        auto it = k->values.find(sim::Fold(name));
        if (it == k->values.end()) {
            rc = ERROR_FILE_NOT_FOUND;
        } else {
            const sim::Value& v = it->second.second;
            // A REG_SZ of one byte or more stored without its zero is read
            // as though it had one: the zero is added and counted, and it
            // must fit too.
            std::string bytes = v.bytes;
            if (v.type == REG_SZ && !bytes.empty() && bytes.back() != '\0')
                bytes += '\0';
            if (bytes.size() > *pcb) {
                rc = ERROR_MORE_DATA; // the buffer is left as it was
            } else {
                std::memcpy(buf, bytes.data(), bytes.size());
                rc = ERROR_SUCCESS;
            }
            *pcb = static_cast<DWORD>(bytes.size());
        }
    }
    m.Record("RegQueryValue", k ? k->path : std::string("?"), name, rc);
    return rc;
}

void HostRegCloseKey(HKEY hKey)
{
    sim::Machine& m = Current();
    sim::Machine::KeyData* k = m.KeyForHandle(hKey);
    std::string path = k ? k->path : std::string("?");
    bool ok = m.CloseKey(hKey);
    m.Record("RegCloseKey", path, "", ok ? 0 : ERROR_INVALID_HANDLE);
}

LONG HostRegOpenKeyToList(const char* path, HKEY* phKey)
{
    LONG rc = Current().OpenKey(path, phKey);
    Current().Record("RegOpenKeyToList", path, "", rc);
    return rc;
}

LONG HostRegCountSubKeys(HKEY hKey, DWORD* pcSubKeys)
{
    sim::Machine& m = Current();
    sim::Machine::KeyData* k = m.KeyForHandle(hKey);
    LONG rc = k == nullptr    ? ERROR_INVALID_HANDLE
              : k->countFails ? ERROR_ACCESS_DENIED
                              : ERROR_SUCCESS;
    *pcSubKeys = rc == ERROR_SUCCESS ? static_cast<DWORD>(m.SubKeyNames(k->path).size()) : 0;
    m.Record("RegCountSubKeys", k ? k->path : std::string("?"), "", rc, *pcSubKeys);
    return rc;
}

LONG HostRegEnumSubKey(HKEY hKey, DWORD index, char name[kPathBufferSize])
{
    sim::Machine& m = Current();
    sim::Machine::KeyData* k = m.KeyForHandle(hKey);
    LONG rc = ERROR_INVALID_HANDLE;
    std::string listed;
    if (k != nullptr) {
        const std::vector<std::string> names = m.SubKeyNames(k->path);
        rc = ERROR_NO_MORE_ITEMS;
        if (index < names.size()) {
            listed = names[index];
            rc = listed.size() < kPathBufferSize ? ERROR_SUCCESS : ERROR_MORE_DATA;
            if (rc == ERROR_SUCCESS)
                std::memcpy(name, listed.c_str(), listed.size() + 1);
        }
    }
    m.Record("RegEnumSubKey", k ? k->path : std::string("?"), listed, rc, index);
    return rc;
}

LONG HostRegDeleteTree(const char* path)
{
    // The record's arg is how many keys the tree held, 0 when it was not
    // there: 1 is a key without sub-keys, which the Win32 host deletes in one
    // call.
    const std::string top = sim::Fold(path);
    unsigned long keys = 0;
    for (const std::string& k : Current().Keys()) {
        const std::string f = sim::Fold(k);
        keys += f == top || f.compare(0, top.size() + 1, top + "\\") == 0;
    }
    LONG rc = Current().DeleteTree(path);
    Current().Record("RegDeleteTree", path, "", rc, keys);
    return rc;
}

HANDLE HostOpenFileForRead(const char* path)
{
    DWORD err;
    HANDLE h = Current().OpenFile(path, &err);
    Current().Record("OpenFileForRead", path, "", h == INVALID_HANDLE_VALUE ? 0 : 1);
    // Why it failed, as CreateFileA leaves it for GetLastError: the contract
    // compares it with Windows.
    if (h == INVALID_HANDLE_VALUE)
        SetLastError(err);
    return h;
}

DWORD HostGetFileSize(HANDLE hFile)
{
    sim::Machine& m = Current();
    sim::Machine::OpenFileState* s = m.FileForHandle(hFile);
    sim::File* f = s ? m.FindFile(s->lowerPath) : nullptr;
    DWORD r =
        (f == nullptr || f->sizeFails) ? INVALID_FILE_SIZE : static_cast<DWORD>(f->bytes.size());
    m.Record("GetFileSize", f ? f->path : std::string("?"), "", static_cast<long>(r));
    return r;
}

bool HostReadFile(HANDLE hFile, void* buf, DWORD cb, DWORD* pcbRead)
{
    sim::Machine& m = Current();
    sim::Machine::OpenFileState* s = m.FileForHandle(hFile);
    sim::File* f = s ? m.FindFile(s->lowerPath) : nullptr;
    *pcbRead = 0;
    bool ok = false;
    if (f != nullptr && !f->readFails) {
        size_t left = f->bytes.size() - std::min(s->pos, f->bytes.size());
        size_t n = std::min<size_t>(cb, left);
        if (f->shortRead >= 0)
            n = std::min<size_t>(n, static_cast<size_t>(f->shortRead));
        std::memcpy(buf, f->bytes.data() + s->pos, n);
        s->pos += n;
        *pcbRead = static_cast<DWORD>(n);
        ok = true;
    }
    m.Record("ReadFile", f ? f->path : std::string("?"), "", ok, cb);
    return ok;
}

void HostCloseFile(HANDLE hFile)
{
    sim::Machine& m = Current();
    sim::Machine::OpenFileState* s = m.FileForHandle(hFile);
    sim::File* f = s ? m.FindFile(s->lowerPath) : nullptr;
    std::string path = f ? f->path : std::string("?");
    bool ok = m.CloseFile(hFile);
    m.Record("CloseFile", path, "", ok ? 1 : 0);
}

bool HostDeleteFile(const char* path)
{
    DWORD err;
    bool ok = Current().DeleteFile(path, &err);
    Current().Record("DeleteFile", path, "", ok);
    if (!ok)
        SetLastError(err);
    return ok;
}

LONG HostGetFileAttributes(const char* path, DWORD* pdwAttributes)
{
    DWORD err;
    *pdwAttributes = Current().GetFileAttributes(path, &err);
    Current().Record("GetFileAttributes", path, "", static_cast<long>(err));
    return static_cast<LONG>(err);
}

bool HostSetFileAttributes(const char* path, DWORD dwAttributes)
{
    bool ok = Current().SetFileAttributes(path, dwAttributes);
    char szAttributes[16];
    std::snprintf(szAttributes, sizeof(szAttributes), "0x%lX", dwAttributes);
    Current().Record("SetFileAttributes", path, szAttributes, ok, dwAttributes);
    return ok;
}

void* HostAlloc(DWORD cb)
{
    void* p = Current().Alloc(cb);
    Current().Record("Alloc", "", "", p ? 1 : 0, cb);
    return p;
}

void HostFree(void* p)
{
    if (p == nullptr)
        return;
    Current().Free(p);
    Current().Record("Free", "", "", 1);
}

namespace
{

// The answers of Windows' IsTextUnicode(buf, cb, NULL) for the kinds of text
// the program meets, as the contract suite checks them against Wine: fewer
// than 2 bytes or an odd count is never Unicode; a UTF-16LE byte order mark
// is; otherwise text whose every second byte is mostly zero (and whose other
// bytes are not) is.
int SimIsTextUnicode(const unsigned char* p, int cb)
{
    if (cb < 2 || (cb & 1))
        return 0;
    if (p[0] == 0xFF && p[1] == 0xFE)
        return 1;
    if (p[0] == 0xFE && p[1] == 0xFF)
        return 0;
    int evenZero = 0, oddZero = 0, pairs = cb / 2;
    for (int i = 0; i + 1 < cb; i += 2) {
        evenZero += p[i] == 0;
        oddZero += p[i + 1] == 0;
    }
    return (oddZero * 2 > pairs && evenZero == 0) ? 1 : 0;
}

} // namespace

int HostIsTextUnicode(const void* buf, int cb)
{
    sim::Machine& m = Current();
    int r = m.isTextUnicodeOverride >= 0
                ? m.isTextUnicodeOverride
                : SimIsTextUnicode(static_cast<const unsigned char*>(buf), cb);
    m.Record("IsTextUnicode", "", "", r, static_cast<unsigned long>(cb));
    return r;
}

DWORD HostGetModuleFileName(char* buf, DWORD cb)
{
    const std::string& path = Current().moduleFileName;
    DWORD r = path.size() + 1 > cb ? cb : static_cast<DWORD>(path.size());
    if (r < cb)
        std::memcpy(buf, path.c_str(), path.size() + 1);
    Current().Record("GetModuleFileName", "", "", static_cast<long>(r), cb);
    return r;
}

bool HostIsFile(const char* path)
{
    const sim::File* f = Current().FindFile(path);
    bool r = f != nullptr && f->attributesError == 0; // asked by its attributes
    Current().Record("IsFile", path, "", r);
    return r;
}

void HostShowHelp(HWND, const char* path)
{
    Current().Record("ShowHelp", path, "", 1);
}

DWORD HostBeginWork(HWND)
{
    sim::Machine& m = Current();
    m.Record("BeginWork", "", "", 0);
    return m.pressedAt;
}

int HostMessageBox(HWND, const char* text, const char* caption, UINT style, DWORD dwPressed,
                   BoxPlace place)
{
    sim::Machine& m = Current();
    if (place == BOX_ALONE) {
        m.dialogClosed = true;
        m.Record("CloseDialog", "", "", 0);
    }
    int answer = IDOK;
    if (!m.boxAnswers.empty()) {
        answer = m.boxAnswers.front();
        m.boxAnswers.pop_front();
    }
    m.boxes.push_back(
        sim::MessageBoxCall{text, caption ? caption : "", style, m.dialogClosed, dwPressed});
    m.Record("MessageBox", text, caption ? caption : "", answer, style);
    // What the box's modal loop dispatches while it is shown; taken first,
    // so that a box shown from inside it finds none.
    std::function<void()> whileShown;
    whileShown.swap(m.whileBoxShown);
    if (whileShown)
        whileShown();
    return answer;
}

void HostRequestRestart(UINT uFlags)
{
    Current().restartRequests++;
    Current().restartFlags = uFlags;
    // The flags show in the record, so that a forced or power-off request
    // reads differently from a plain restart.
    char szFlags[32];
    std::snprintf(szFlags, sizeof(szFlags), uFlags == EWX_REBOOT ? "EWX_REBOOT" : "flags 0x%X",
                  uFlags);
    Current().Record("RequestRestart", "", szFlags, 1, uFlags);
}
