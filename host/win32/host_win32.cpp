// The product's host: each call is the ANSI Win32 call it names, with the
// arguments the program has always used.
#include "../host.h"
#include "command_tail.h"
#include "input_quiet.h"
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

DWORD HostGetCommandLine(char* buf, DWORD cb)
{
    const char* pszArgs = CommandTail(GetCommandLineA());
    DWORD n = 0;
    while (pszArgs[n] != '\0')
        ++n;
    if (n < cb) {
        for (DWORD i = 0; i <= n; ++i)
            buf[i] = pszArgs[i];
    } else if (cb != 0) {
        buf[0] = '\0';
    }
    return n;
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

LONG HostRegOpenKeyToList(const char* path, HKEY* phKey)
{
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                         phKey);
}

LONG HostRegCountSubKeys(HKEY hKey, DWORD* pcSubKeys)
{
    *pcSubKeys = 0;
    LONG rc = RegQueryInfoKeyA(hKey, NULL, NULL, NULL, pcSubKeys, NULL, NULL, NULL, NULL, NULL,
                               NULL, NULL);
    if (rc != ERROR_SUCCESS)
        *pcSubKeys = 0;
    return rc;
}

LONG HostRegEnumSubKey(HKEY hKey, DWORD index, char name[kPathBufferSize])
{
    DWORD cch = kPathBufferSize;
    return RegEnumKeyExA(hKey, index, name, &cch, NULL, NULL, NULL, NULL);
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
// The longest a box waits for the input to be quiet: a key that stays down
// (a stuck key, a book on the keyboard) must not hold it back for ever.
const DWORD kQuietBoundMs = 10000;

// The queued input messages: keys and characters (to WM_UNICHAR), the client
// area's mouse (to WM_MOUSEHWHEEL) and the non-client area's (to
// WM_NCXBUTTONDBLCLK). Windows 95 has no PM_QS_INPUT, so ranges it is.
const UINT kInputRanges[][2] = {
    {WM_KEYFIRST, 0x0109}, {WM_MOUSEFIRST, 0x020E}, {WM_NCMOUSEMOVE, 0x00AD}};

// Removes every queued keyboard and mouse message of the thread. Returns
// whether one of them was a press or a release: moving the pointer answers
// nothing, and a user who moves it towards the box must not hold the box
// back. Reading the queue is also what makes Wine turn pending X input into
// messages, and Windows hand over what the raw input queue holds.
bool DiscardInput()
{
    bool bPressed = false;
    MSG msg;
    for (unsigned i = 0; i < sizeof(kInputRanges) / sizeof(kInputRanges[0]); ++i)
        while (PeekMessageA(&msg, NULL, kInputRanges[i][0], kInputRanges[i][1], PM_REMOVE))
            bPressed = bPressed || (msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE);
    return bPressed;
}

// Whether any key or mouse button is down now, whichever window it went to.
// GetAsyncKeyState's top bit is the state at the moment of the call, not the
// state the thread's queue has reached.
bool AnyKeyOrButtonDown()
{
    for (int vk = 1; vk < 0xFF; ++vk)
        if (GetAsyncKeyState(vk) & 0x8000)
            return true;
    return false;
}
} // namespace

DWORD HostBeginWork(HWND hDlg)
{
    DWORD dwPressed = GetTickCount();
    EnableWindow(GetDlgItem(hDlg, IDOK), FALSE);
    EnableWindow(GetDlgItem(hDlg, IDCANCEL), FALSE);
    return dwPressed;
}

int HostMessageBox(HWND hOwner, const char* text, const char* caption, UINT style, DWORD dwPressed,
                   BoxPlace place)
{
    // The box waits until the user has stopped: the second click of a
    // double-click, the repeats of a key held on "はい" and the last clicks
    // of a burst would otherwise land on it (M2's OK sits where "はい" was).
    // What came meanwhile is thrown away, the last of it just before the box
    // is shown.
    CInputQuiet quiet(dwPressed, GetTickCount(), GetDoubleClickTime(), kQuietBoundMs);
    for (;;) {
        bool bInput = DiscardInput();
        DWORD dwSleep = quiet.Look(GetTickCount(), bInput, AnyKeyOrButtonDown());
        if (dwSleep == 0)
            break;
        Sleep(dwSleep);
    }
    // Hidden only now: a click on a hidden dialog goes to the window below
    // it, another program's, and the box could not know of it.
    if (place == BOX_ALONE) {
        SendMessageA(hOwner, WM_CLOSE, 0, 0);
        DiscardInput();
    }
    return MessageBoxA(hOwner, text, caption, style);
}

void HostRequestRestart(UINT uFlags)
{
    ExitWindowsEx(uFlags, 0);
}
