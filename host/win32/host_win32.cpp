// The product's host: each call is the ANSI Win32 call it names, with the
// arguments the program has always used.
#include "../host.h"
#include "reg_tree.h"
#include "win32_registry.h"

DWORD HostGetVersion()
{
    return GetVersion();
}

UINT HostGetAnsiCodePage()
{
    return GetACP();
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

LONG HostRegDeleteTree(const char* path)
{
    // In zero-filled static data: the walk's path, counts and level ends take
    // 48 KiB.
    static regtree::Storage s_walk;
    regtree::Win32Registry reg;
    return regtree::DeleteTree(reg, HKEY_LOCAL_MACHINE, path, s_walk);
}

HANDLE HostOpenFileForRead(const char* path)
{
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, NULL);
}

DWORD HostGetFileSize(HANDLE hFile)
{
    DWORD high = 0;
    DWORD low = GetFileSize(hFile, &high);
    if (high != 0)
        return INVALID_FILE_SIZE;
    return low;
}

bool HostReadFile(HANDLE hFile, void* buf, DWORD cb, DWORD* pcbRead)
{
    *pcbRead = 0;
    return ReadFile(hFile, buf, cb, pcbRead, NULL) != FALSE;
}

void HostCloseFile(HANDLE hFile)
{
    CloseHandle(hFile);
}

bool HostDeleteFile(const char* path)
{
    return DeleteFileA(path) != FALSE;
}

LONG HostGetFileAttributes(const char* path, DWORD* pdwAttributes)
{
    *pdwAttributes = GetFileAttributesA(path);
    return *pdwAttributes == INVALID_FILE_ATTRIBUTES ? static_cast<LONG>(GetLastError())
                                                     : ERROR_SUCCESS;
}

bool HostSetFileAttributes(const char* path, DWORD dwAttributes)
{
    return SetFileAttributesA(path, dwAttributes) != FALSE;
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

DWORD HostGetModuleFileName(char* buf, DWORD cb)
{
    return GetModuleFileNameA(NULL, buf, cb);
}

bool HostIsFile(const char* path)
{
    DWORD attr = GetFileAttributesA(path);
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void HostShowHelp(HWND hOwner, const char* path)
{
    WinHelpA(hOwner, path, HELP_FINDER, 0);
}

namespace
{
// GetTickCount when the press started the work.
DWORD g_dwWorkBegan;

// The queued input messages: keys and characters (to WM_UNICHAR), the client
// area's mouse (to WM_MOUSEHWHEEL) and the non-client area's (to
// WM_NCXBUTTONDBLCLK). Windows 95 has no PM_QS_INPUT, so ranges it is.
const UINT kInputRanges[][2] = {
    {WM_KEYFIRST, 0x0109}, {WM_MOUSEFIRST, 0x020E}, {WM_NCMOUSEMOVE, 0x00AD}};
} // namespace

void HostBeginWork(HWND hDlg)
{
    g_dwWorkBegan = GetTickCount();
    EnableWindow(GetDlgItem(hDlg, IDOK), FALSE);
    EnableWindow(GetDlgItem(hDlg, IDCANCEL), FALSE);
}

int HostMessageBox(HWND hOwner, const char* text, const char* caption, UINT style)
{
    // A person's double-click lands its second click within the double-click
    // time of the first: the box waits for it to be queued, or it would land
    // on the box (M2's OK sits where "はい" was).
    DWORD dwSince = GetTickCount() - g_dwWorkBegan;
    DWORD dwDouble = GetDoubleClickTime();
    if (dwSince < dwDouble)
        Sleep(dwDouble - dwSince);
    // Reading the queue is what makes Wine turn pending X input into
    // messages, and Windows hand over what the raw input queue holds.
    MSG msg;
    for (unsigned i = 0; i < sizeof(kInputRanges) / sizeof(kInputRanges[0]); ++i)
        while (PeekMessageA(&msg, NULL, kInputRanges[i][0], kInputRanges[i][1], PM_REMOVE)) {
        }
    return MessageBoxA(hOwner, text, caption, style);
}

void HostCloseDialog(HWND hDlg)
{
    SendMessageA(hDlg, WM_CLOSE, 0, 0);
}

void HostRequestRestart(UINT uFlags)
{
    ExitWindowsEx(uFlags, 0);
}
