// The host: every effect the program has on the machine outside its own
// dialog window passes through these calls, and through nothing else: the
// version and the ANSI code page, the command line, the Windows and system directories, the
// registry under HKEY_LOCAL_MACHINE, files and their attributes, heap memory,
// IsTextUnicode, the help file, message boxes, the dialog's buttons at the
// press, closing the dialog and the restart. (The framework creates, paints
// and ends the dialog window itself, and the dialog sets its own texts, with
// USER32.)
// The product links the Win32 host (host/win32/); the tests link a simulated
// machine in its place. Paths are ANSI text in the system code page, at most
// 260 bytes with the zero.
//
// Ownership: handles returned here belong to the caller, who gives each back
// exactly once (HostRegCloseKey, HostCloseFile); memory from HostAlloc is
// given back with HostFree. Nothing else is handed over: buffers are the
// caller's and are only written within the size the caller states.
#pragma once

#include <windows.h>

// Every path and value buffer of the program: MAX_PATH bytes with the zero.
// A path that does not fit one is absent, never cut short.
const unsigned kPathBufferSize = MAX_PATH;

// --- The system -------------------------------------------------------------

// GetVersion's packed value: major version in the low byte, minor in the
// next, bit 31 set on Windows 95/98/Me (and Win32s).
DWORD HostGetVersion();

// The ANSI code page (GetACP): 932 on a Japanese Windows. The texts the user
// reads are chosen from it once, since Shift-JIS bytes handed to an ANSI call
// on any other code page come out as "?" or mojibake.
UINT HostGetAnsiCodePage();

// The Windows or system directory, without a trailing backslash, copied into
// buf (cb bytes). Returns its length without the zero when it fits; 0 when
// the system cannot give it; a value of cb or more when it does not fit, and
// then buf holds nothing usable. Callers treat anything but 1..cb-1 as "no
// directory".
UINT HostGetWindowsDirectory(char* buf, UINT cb);
UINT HostGetSystemDirectory(char* buf, UINT cb);

// The one way the program takes a directory: the Windows or system
// directory (pfnGet is HostGetWindowsDirectory or HostGetSystemDirectory)
// into pszDir. False when the system gives none or it does not fit; then no
// path below it may be built.
inline bool HostTakeDirectory(UINT (*pfnGet)(char*, UINT), char pszDir[kPathBufferSize])
{
    UINT cch = pfnGet(pszDir, kPathBufferSize);
    return cch >= 1 && cch < kPathBufferSize;
}

// The arguments the program was started with: the command line as Windows
// keeps it (GetCommandLineA), after the program's own name, quoted or not,
// and the blanks that follow it, so "" when it was started with none. The
// text is copied into buf (cb bytes) only when it fits whole. Returns its
// length without the zero; a value of cb or more says it did not fit, and
// then buf holds "" (when cb is at least 1): a line is never handed over
// cut, since its first part could read as switches it does not mean.
DWORD HostGetCommandLine(char* buf, DWORD cb);

// --- The registry, under HKEY_LOCAL_MACHINE --------------------------------

// Opens path for KEY_QUERY_VALUE. Returns 0 and a handle in *phKey when the
// key exists and may be read; otherwise an error code (2 for a missing key,
// 5 for no access), and *phKey holds no handle to close.
LONG HostRegOpenKey(const char* path, HKEY* phKey);

// Queries the named value, asking for no type. *pcb gives the buffer's size
// and receives the number of bytes returned. Returns 0 when the value exists
// and fits: the buffer then holds the bytes the system returns and nothing
// after them. A REG_BINARY or REG_DWORD comes back exactly as stored, with no
// terminating zero; a REG_SZ stored without its zero may come back with one
// added and counted (Wine adds it, so 260 such bytes no longer fit a 260-byte
// buffer). Returns 2 when the value is missing; 234 (ERROR_MORE_DATA) when it
// is longer than the buffer, and then the buffer's contents are unspecified.
LONG HostRegQueryValue(HKEY hKey, const char* name, BYTE* buf, DWORD* pcb);

void HostRegCloseKey(HKEY hKey);

// Listing the sub-keys of a key: what is there, asked once, instead of
// opening every name that could be there.
//
// Opens path to list its sub-keys and count them (KEY_QUERY_VALUE |
// KEY_ENUMERATE_SUB_KEYS). Answers as HostRegOpenKey: 0 and a handle the
// caller gives back with HostRegCloseKey; 2 for a missing key, 5 for no
// access, and then *phKey holds no handle to close.
LONG HostRegOpenKeyToList(const char* path, HKEY* phKey);

// How many sub-keys the key opened by HostRegOpenKeyToList holds
// (RegQueryInfoKeyA, which Windows 95 has), into *pcSubKeys. Returns 0 when
// the system gave the count; otherwise its error code, and *pcSubKeys is 0.
LONG HostRegCountSubKeys(HKEY hKey, DWORD* pcSubKeys);

// The name of the sub-key at index (from 0) of a key opened by
// HostRegOpenKeyToList (RegEnumKeyExA), into name, a buffer of
// kPathBufferSize bytes. Returns 0 with the name and its zero in the buffer;
// 259 (ERROR_NO_MORE_ITEMS) when index is past the last sub-key; another
// code (234 for a name that does not fit) when this index gives no name. The
// registry lists the sub-keys in an order of its own, which a deletion
// changes: a caller that deletes lists again. A name may be listed that does
// not open again (Wine lists characters outside the ANSI code page as '?').
LONG HostRegEnumSubKey(HKEY hKey, DWORD index, char name[kPathBufferSize]);

// Deletes the key at path (shorter than MAX_PATH) together with every key
// below it, on every line of Windows, holding a bounded number of keys open
// (3, and 8 more on a path longer than one call can name). A key below that
// cannot be deleted is passed over and the others still go; it stays, and so
// do the keys above it: a key is never deleted while a key below it stays
// (on 95/98/Me that would take it along). A key that answers 2 is gone (or
// listed under a name that does not open again) and is passed over as such.
// A key deeper than 16 KiB of path or 4096 levels stays, as one that cannot
// be deleted. RegDeleteKeyA is tried on a key before anything else: it takes
// a key without sub-keys on every Windows and the whole tree on 95/98/Me, so
// a leaf costs that one call (two below the top: listed, deleted) and no
// open; a key it refuses (one with sub-keys on the NT line, and on Wine in
// every mode) is emptied first, at about eight calls, two of them opens.
// Returns 0 when the key is gone, also when it went during the deletion; 2
// only when it did not exist; another error code (such as 5) when it is
// still there (every key below it that could be deleted is gone). The key
// itself is not opened again after RegDeleteKeyA said it is deleted: the
// caller looks at what it deleted anyway.
LONG HostRegDeleteTree(const char* path);

// --- Files --------------------------------------------------------------------

// Opens an existing file for reading, letting others read and write it
// meanwhile (FILE_SHARE_READ | FILE_SHARE_WRITE), so that a file another
// program has open is still read, unless that program shares no reading.
// Deletion is not shared: while the handle is open the file cannot be
// deleted. Returns INVALID_HANDLE_VALUE when it cannot be opened.
HANDLE HostOpenFileForRead(const char* path);

// The size of an open file in bytes, or INVALID_FILE_SIZE (0xFFFFFFFF) when
// it cannot be taken (files of 4 GiB and more count as that too).
DWORD HostGetFileSize(HANDLE hFile);

// Reads up to cb bytes from the current position into buf. Returns true when
// the read succeeded; *pcbRead receives the number of bytes read, which can
// be fewer than cb.
bool HostReadFile(HANDLE hFile, void* buf, DWORD cb, DWORD* pcbRead);

void HostCloseFile(HANDLE hFile);

// Deletes a file. True when it was deleted; false when it was missing,
// read-only, held open by another program or could not be reached.
bool HostDeleteFile(const char* path);

// The attributes of path (GetFileAttributesA) into *pdwAttributes. Returns 0
// when the system gave them; otherwise its error code, and *pdwAttributes is
// INVALID_FILE_ATTRIBUTES: 2 for a missing file, 3 for a missing folder, and
// another code (5, 32, ...) when the path may well be there but cannot be
// looked at. No file is opened, so another program's handle on the file does
// not change the answer.
LONG HostGetFileAttributes(const char* path, DWORD* pdwAttributes);

// Sets the attributes of an existing file (SetFileAttributesA). True when
// they were set.
bool HostSetFileAttributes(const char* path, DWORD dwAttributes);

// --- Memory: one file's contents, the text of the removal list -------------

// cb bytes from the process heap, or NULL when the heap cannot give them.
void* HostAlloc(DWORD cb);
// Gives a block from HostAlloc back; NULL gives nothing back.
void HostFree(void* p);

// --- Text -------------------------------------------------------------------

// IsTextUnicode(buf, cb, no test mask) as the system answers it. It is an NT
// function: where the system lacks it the result is 0. Callers compare the
// result with exactly 1.
int HostIsTextUnicode(const void* buf, int cb);

// --- Help --------------------------------------------------------------------

// The full path of the running program into buf (cb bytes). Returns its
// length when it fits; 0 when the system cannot give it, cb when it does
// not fit.
DWORD HostGetModuleFileName(char* buf, DWORD cb);

// True when path names an existing file; a folder and a missing path are
// not files. Asks only for the attributes: the file is not opened.
bool HostIsFile(const char* path);

// Opens WinHelp on the contents of the help file at path, owned by hOwner.
void HostShowHelp(HWND hOwner, const char* path);

// --- The user and the session ---------------------------------------------

// The user's press has started the work: the dialog's buttons (IDOK and
// IDCANCEL of hDlg) are disabled, so that no further click or key reaches
// them while it runs. Returns the moment of the press (GetTickCount), which
// the caller hands to each HostMessageBox that follows; the host keeps it
// nowhere.
DWORD HostBeginWork(HWND hDlg);

// Where a message box stands: over the dialog, which stays on the screen
// behind it, or alone, the dialog closed first (WM_CLOSE: it leaves its
// modal state and is hidden).
enum BoxPlace {
    BOX_OVER_DIALOG = 0,
    BOX_ALONE = 1,
};

// A message box owned by the dialog window hOwner. Returns the button
// pressed (IDOK is 1, IDCANCEL 2), 0 when the box could not be shown.
// The box answers only a press made while it is on the screen. Before it
// appears, the host waits until the user's keyboard and mouse input has
// been quiet for the system's double-click time (GetDoubleClickTime), the
// press at dwPressed (from HostBeginWork) counting as the first input, and
// until no key and no mouse button is held down (GetAsyncKeyState): a
// double-click's second click, a key held on the button that started the
// work, with its repeats, and a burst of clicks have all come in by then,
// however fast the work was. The dialog stays on the screen while the host
// waits, so that clicks on it (its buttons are disabled: Windows hands them
// to the dialog) reach the program and hold the box back; with BOX_ALONE it
// is closed once the wait is over. Every keyboard and mouse message (client
// and non-client) queued for the thread meanwhile is discarded, the last of
// them just before the box shows. Moving the pointer is discarded but does
// not hold the box back. The wait lasts 10 seconds at most, counted from
// the call, so that a stuck key delays the box but does not keep it away.
// Messages other than input (a posted WM_COMMAND among them) stay queued;
// meanwhile the thread handles no messages. The simulated machine shows
// its box at once.
int HostMessageBox(HWND hOwner, const char* text, const char* caption, UINT style, DWORD dwPressed,
                   BoxPlace place);

// Asks Windows to end the session with the given ExitWindowsEx flags (the
// program passes EWX_REBOOT: restart, letting each program close itself).
// The result is not reported.
void HostRequestRestart(UINT uFlags);
