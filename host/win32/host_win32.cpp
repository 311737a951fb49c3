// The product's host: each call is the ANSI Win32 call it names, with the
// arguments the program has always used.
#include "../host.h"

DWORD HostGetVersion()
{
    return GetVersion();
}

UINT HostGetWindowsDirectory(char* buf, UINT cb)
{
    return GetWindowsDirectoryA(buf, cb);
}

UINT HostGetSystemDirectory(char* buf, UINT cb)
{
    return GetSystemDirectoryA(buf, cb);
}

LONG HostRegOpenKey(const char* path, HKEY* phKey)
{
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, phKey);
}

LONG HostRegQueryValue(HKEY hKey, const char* name, BYTE* buf, DWORD* pcb)
{
    return RegQueryValueExA(hKey, name, NULL, NULL, buf, pcb);
}

void HostRegCloseKey(HKEY hKey)
{
    RegCloseKey(hKey);
}

namespace
{

// Windows 95/98/Me delete a key with its subtree, Wine's emulation of them
// stops early when sibling sub-keys have names of equal or growing length,
// and the NT line refuses a key that has sub-keys: so the sub-keys go first,
// one level at a time, each through a handle to its parent (no long paths).
const int kMaxDepth = 32;

LONG DeleteTreeBelow(HKEY hParent, const char* name, int depth)
{
    if (depth > kMaxDepth)
        return ERROR_ACCESS_DENIED;
    HKEY hKey;
    LONG rc = RegOpenKeyExA(hParent, name, 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, &hKey);
    if (rc != ERROR_SUCCESS)
        return rc;
    for (;;) {
        char child[MAX_PATH];
        DWORD cch = sizeof(child);
        // Always index 0: each pass deletes the child it found.
        LONG e = RegEnumKeyExA(hKey, 0, child, &cch, NULL, NULL, NULL, NULL);
        if (e == ERROR_NO_MORE_ITEMS)
            break;
        if (e == ERROR_SUCCESS)
            e = DeleteTreeBelow(hKey, child, depth + 1);
        if (e != ERROR_SUCCESS) {
            RegCloseKey(hKey);
            return e;
        }
    }
    RegCloseKey(hKey);
    return RegDeleteKeyA(hParent, name);
}

} // namespace

LONG HostRegDeleteTree(const char* path)
{
    return DeleteTreeBelow(HKEY_LOCAL_MACHINE, path, 0);
}

BOOL HostFileExists(const char* path)
{
    HANDLE h = CreateFileA(path, 0, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    CloseHandle(h);
    return TRUE;
}

HANDLE HostOpenFileForRead(const char* path)
{
    return CreateFileA(path, GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
}

DWORD HostGetFileSize(HANDLE hFile)
{
    DWORD high = 0;
    DWORD low = GetFileSize(hFile, &high);
    if (high != 0)
        return INVALID_FILE_SIZE;
    return low;
}

BOOL HostReadFile(HANDLE hFile, void* buf, DWORD cb, DWORD* pcbRead)
{
    *pcbRead = 0;
    return ReadFile(hFile, buf, cb, pcbRead, NULL);
}

void HostCloseFile(HANDLE hFile)
{
    CloseHandle(hFile);
}

BOOL HostDeleteFile(const char* path)
{
    return DeleteFileA(path);
}

void* HostAlloc(DWORD cb)
{
    return HeapAlloc(GetProcessHeap(), 0, cb);
}

void HostFree(void* p)
{
    if (p)
        HeapFree(GetProcessHeap(), 0, p);
}

int HostIsTextUnicode(const void* buf, int cb)
{
    // Looked up at run time: importing it would keep the program from loading
    // on a Windows 95 whose ADVAPI32 lacks it. ADVAPI32 is already loaded for
    // the registry calls, so nothing is loaded from a search path.
    typedef BOOL(WINAPI * PFN_ISTEXTUNICODE)(const VOID*, int, LPINT);
    static PFN_ISTEXTUNICODE pfn = NULL;
    static bool looked = false;
    if (!looked) {
        looked = true;
        HMODULE h = GetModuleHandleA("ADVAPI32.DLL");
        if (h != NULL)
            pfn = reinterpret_cast<PFN_ISTEXTUNICODE>(
                reinterpret_cast<void*>(GetProcAddress(h, "IsTextUnicode")));
    }
    return pfn ? pfn(buf, cb, NULL) : 0;
}

int HostMessageBox(HWND hOwner, const char* text, const char* caption, UINT style)
{
    return MessageBoxA(hOwner, text, caption, style);
}

void HostCloseDialog(HWND hDlg)
{
    SendMessageA(hDlg, WM_CLOSE, 0, 0);
}

void HostRequestRestart()
{
    ExitWindowsEx(EWX_REBOOT, 0);
}
