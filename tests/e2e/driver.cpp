// Drives the real KR420Uninst.exe from outside, inside the case's Wine
// prefix, the way a person at the screen would meet it: it starts the
// program, reads the confirmation dialog, presses a key or a button, reads
// every message box and answers it, waits for the process to end, and
// reports which keys and files of a checklist exist before and after.
//
//   driver.exe --exe C:\path\KR420Uninst.exe --checklist C:\path\list.txt
//              [--hold C:\path\file | --hold-sharing-read C:\path\file]...
//              [--timeout SECONDS] [--show-active] [--args TEXT] [--no-dialog]
//
// --args gives the program a command line after its name. With --no-dialog
// the program is not expected to show its dialog: the driver watches the
// screen until it ends, reports each box it shows (and answers it as below)
// and each other window of it as "window", and presses nothing.
//
// It talks to run_e2e.py over its standard handles: one JSON object per
// line on stdout for each thing it sees, and after "dialog" and "box" it
// waits for one command line on stdin:
//   after "dialog":  "press yes" | "press no" | "key escape" | "key enter"
//                    | "key help" (F1 typed as keyboard input, then, once
//                      it has settled, Escape)
//                    | "press yes twice" ("はい" clicked, and a second IDOK
//                      posted to the dialog right after it)
//                    | "outside" (the dialog made the foreground window and
//                      reported as "outside"; the harness presses it with
//                      real X input and then sends one line, "pressed")
//   after "box":     "click ID" (the id of a button of the box)
// Each "box" event says when the driver first saw the box, in milliseconds
// after the dialog was pressed ("seen_ms"): it looks for a new box every
// 5 ms, and reads it only after letting it lay itself out.
// The driver is a console program with no window of its own, so a restart
// request (which ends the processes that own windows) leaves it running.
#include <windows.h>

#include <tlhelp32.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace
{

DWORD g_timeoutMs = 30000;

// --- Time ---------------------------------------------------------------------

// Milliseconds on the performance counter, to a small fraction of one.
double NowMs()
{
    LARGE_INTEGER now, freq;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&freq);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

// When the dialog was pressed (its button clicked or its key sent).
double g_pressedMs = 0;

// --- Output -------------------------------------------------------------------

void WriteOut(const std::string& s)
{
    // Straight to the handle: no C runtime buffering or code page in between,
    // so the harness sees each line as soon as it is written, in UTF-8.
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD done = 0;
    WriteFile(h, s.data(), static_cast<DWORD>(s.size()), &done, NULL);
}

std::string Utf8(const std::wstring& w)
{
    if (w.empty())
        return std::string();
    int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), NULL, 0, NULL, NULL);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, NULL, NULL);
    return s;
}

// Text in the ANSI code page (932 in the prefix: the checklist's paths, as
// the program's ANSI calls take them) as UTF-8, the report's encoding.
std::string Utf8FromAnsi(const std::string& s)
{
    std::wstring w(s.size(), L'\0');
    int n = s.empty() ? 0
                      : MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), &w[0],
                                            static_cast<int>(w.size()));
    return Utf8(w.substr(0, n > 0 ? n : 0));
}

std::string Quote(const std::string& s)
{
    std::string r = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            snprintf(buf, sizeof(buf), "\\u%04x", c);
            r += buf;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r + "\"";
}

std::string Hex(DWORD v)
{
    char buf[16];
    snprintf(buf, sizeof(buf), "\"0x%08lx\"", static_cast<unsigned long>(v));
    return buf;
}

std::string Num(long v)
{
    char buf[16];
    snprintf(buf, sizeof(buf), "%ld", v);
    return buf;
}

std::string Ms(double ms)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "%.2f", ms);
    return buf;
}

std::string Bool(bool b)
{
    return b ? "true" : "false";
}

std::string WindowText(HWND h)
{
    // WM_GETTEXT across processes: Wine and Windows marshal it, and the W form
    // gives the text whatever the program's code page.
    wchar_t buf[1024];
    int n = GetWindowTextW(h, buf, 1024);
    return Utf8(std::wstring(buf, n > 0 ? n : 0));
}

std::string ClassName(HWND h)
{
    char buf[256];
    int n = GetClassNameA(h, buf, sizeof(buf));
    return std::string(buf, n > 0 ? n : 0);
}

std::string Rect(HWND h)
{
    RECT rc = {0, 0, 0, 0};
    GetWindowRect(h, &rc);
    return "[" + Num(rc.left) + "," + Num(rc.top) + "," + Num(rc.right) + "," + Num(rc.bottom) +
           "]";
}

// --- Input from the harness ---------------------------------------------------

std::string ReadCommand()
{
    HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    std::string line;
    for (;;) {
        char c;
        DWORD got = 0;
        if (!ReadFile(h, &c, 1, &got, NULL) || got == 0)
            return line;
        if (c == '\n')
            return line;
        if (c != '\r')
            line += c;
    }
}

// --- Windows of the program ---------------------------------------------------

struct FindState {
    DWORD pid;
    const char* cls; // the class the windows must have; NULL: any
    std::vector<HWND> found;
};

BOOL CALLBACK CollectVisible(HWND h, LPARAM lp)
{
    FindState* st = reinterpret_cast<FindState*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == st->pid && IsWindowVisible(h) && (st->cls == NULL || ClassName(h) == st->cls))
        st->found.push_back(h);
    return TRUE;
}

// The process's visible top-level windows of class cls (NULL: of any).
std::vector<HWND> VisibleOfClass(DWORD pid, const char* cls)
{
    FindState st;
    st.pid = pid;
    st.cls = cls;
    EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&st));
    return st.found;
}

std::vector<HWND> VisibleDialogs(DWORD pid)
{
    return VisibleOfClass(pid, "#32770");
}

// Every visible top-level window of the process, of any class.
std::vector<HWND> VisibleWindows(DWORD pid)
{
    return VisibleOfClass(pid, NULL);
}

std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> r;
    for (HWND c = GetWindow(parent, GW_CHILD); c != NULL; c = GetWindow(c, GW_HWNDNEXT))
        r.push_back(c);
    return r;
}

HWND FocusOf(DWORD tid)
{
    GUITHREADINFO gti;
    memset(&gti, 0, sizeof(gti));
    gti.cbSize = sizeof(gti);
    if (!GetGUIThreadInfo(tid, &gti))
        return NULL;
    return gti.hwndFocus;
}

std::string ControlsJson(HWND dlg)
{
    std::string r = "[";
    bool first = true;
    for (HWND c : Children(dlg)) {
        if (!first)
            r += ",";
        first = false;
        int id = GetDlgCtrlID(c);
        r += "{\"id\":" + Num(id & 0xFFFF) + ",\"class\":" + Quote(ClassName(c)) +
             ",\"text\":" + Quote(WindowText(c)) +
             ",\"style\":" + Hex(static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE))) +
             ",\"visible\":" + Bool(IsWindowVisible(c) != 0) + ",\"rect\":" + Rect(c) + "}";
    }
    return r + "]";
}

// --- The checklist ------------------------------------------------------------

// Each line: "key PATH" (under HKEY_LOCAL_MACHINE), "file PATH" or "folder
// PATH" (there only as a file, or only as a folder), in the ANSI code page.
std::string CheckJson(const char* phase, const std::vector<std::string>& list)
{
    std::string r = "{\"event\":\"check\",\"phase\":" + Quote(phase) + ",\"items\":[";
    bool first = true;
    for (const std::string& line : list) {
        size_t sp = line.find(' ');
        if (sp == std::string::npos)
            continue;
        std::string kind = line.substr(0, sp), path = line.substr(sp + 1);
        bool present = false;
        if (kind == "key") {
            HKEY h;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &h) == 0) {
                present = true;
                RegCloseKey(h);
            }
        } else if (kind == "file" || kind == "folder") {
            DWORD a = GetFileAttributesA(path.c_str());
            present = a != INVALID_FILE_ATTRIBUTES &&
                      ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) == (kind == "folder");
        } else {
            continue;
        }
        if (!first)
            r += ",";
        first = false;
        r += "{\"kind\":" + Quote(kind) + ",\"path\":" + Quote(Utf8FromAnsi(path)) +
             ",\"present\":" + Bool(present) + "}";
    }
    return r + "]}\n";
}

std::vector<std::string> ReadChecklist(const char* path)
{
    std::vector<std::string> r;
    FILE* f = fopen(path, "rb");
    if (f == NULL)
        return r;
    char buf[1024];
    while (fgets(buf, sizeof(buf), f)) {
        std::string s(buf);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        if (!s.empty())
            r.push_back(s);
    }
    fclose(f);
    return r;
}

void Fail(const char* what)
{
    WriteOut("{\"event\":\"error\",\"what\":" + Quote(what) + "}\n");
}

// Key presses go to the focused control through the program's own queue, as
// the keyboard's would: the modal loop's IsDialogMessage turns Escape into
// IDCANCEL and Enter into the default button's command.
void PressKey(HWND target, UINT vk)
{
    UINT scan = MapVirtualKeyA(vk, 0);
    PostMessageA(target, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageA(target, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000u);
}

// A key typed as keyboard input, into whichever window has the focus;
// returns how many of its two events went in.
UINT TypeKey(WORD vk)
{
    INPUT in[2];
    memset(in, 0, sizeof(in));
    for (INPUT& i : in) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    }
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, in, sizeof(INPUT));
}

// Posted, not sent: the button's handler runs the whole flow, message boxes
// included, and a sent message would keep the driver waiting for it.
void Click(HWND button)
{
    PostMessageA(button, BM_CLICK, 0, 0);
}

struct WindowsState {
    DWORD pid;
    HWND except;
    std::string json;
};

BOOL CALLBACK CollectOthers(HWND h, LPARAM lp)
{
    WindowsState* st = reinterpret_cast<WindowsState*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != st->pid || h == st->except || !IsWindowVisible(h))
        return TRUE;
    if (st->json.size() > 1)
        st->json += ",";
    st->json += "{\"class\":" + Quote(ClassName(h)) + ",\"text\":" + Quote(WindowText(h)) + "}";
    return TRUE;
}

// The program's visible top-level windows other than its dialog.
std::string OtherWindowsJson(DWORD pid, HWND dlg)
{
    WindowsState st;
    st.pid = pid;
    st.except = dlg;
    st.json = "[";
    EnumWindows(CollectOthers, reinterpret_cast<LPARAM>(&st));
    return st.json + "]";
}

HWND ControlById(HWND parent, int id)
{
    for (HWND c : Children(parent))
        if ((GetDlgCtrlID(c) & 0xFFFF) == (id & 0xFFFF))
            return c;
    return NULL;
}

// The processes the program started (WinHelp starts its viewer), with
// handles to wait for them and to end any left behind.
struct Child {
    DWORD pid;
    HANDLE h;
    std::string exe;
    bool answered;
};

void AddChildren(DWORD parent, std::vector<Child>& children)
{
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32 pe;
    pe.dwSize = sizeof(pe);
    for (BOOL ok = Process32First(snap, &pe); ok; ok = Process32Next(snap, &pe)) {
        if (pe.th32ParentProcessID != parent)
            continue;
        bool known = false;
        for (const Child& c : children)
            known = known || c.pid == pe.th32ProcessID;
        if (known)
            continue;
        HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pe.th32ProcessID);
        if (h != NULL)
            children.push_back(Child{pe.th32ProcessID, h, pe.szExeFile, false});
    }
    CloseHandle(snap);
}

// A box of a child process (the help viewer's complaint about a help file
// that is no real one) is read, reported and answered with its OK button,
// as a person would close it. Returns whether one was answered.
bool AnswerChildBoxes(std::vector<Child>& children)
{
    bool any = false;
    for (Child& c : children) {
        for (HWND box : VisibleDialogs(c.pid)) {
            HWND text = ControlById(box, 0xFFFF), ok = ControlById(box, IDOK);
            WriteOut("{\"event\":\"child box\",\"exe\":" + Quote(c.exe) +
                     ",\"caption\":" + Quote(WindowText(box)) +
                     ",\"text\":" + Quote(text != NULL ? WindowText(text) : std::string()) + "}\n");
            if (ok != NULL)
                Click(ok);
            c.answered = any = true;
        }
    }
    return any;
}

// --- The steps of a run -------------------------------------------------------

// A file to hold open while the program runs, and the share mode of the hold.
struct Hold {
    const char* path;
    DWORD sharing;
};

struct Options {
    const char* exe;
    const char* checklist;
    const char* args; // the program's command line after its name, or NULL
    std::vector<Hold> holds;
    bool showActive; // the dialog drawn active before it is reported (for pictures)
    bool noDialog;   // no dialog is expected: watch the screen, press nothing
};

// The harness's command line; --timeout bounds each of the waits below, so
// that a program that hangs ends the run instead of stalling it.
bool ParseArguments(int argc, char** argv, Options& opt)
{
    opt.exe = opt.checklist = opt.args = NULL;
    opt.showActive = opt.noDialog = false;
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        if (strcmp(name, "--show-active") == 0) {
            opt.showActive = true;
            continue;
        }
        if (strcmp(name, "--no-dialog") == 0) {
            opt.noDialog = true;
            continue;
        }
        if (i + 1 == argc)
            break;
        const char* value = argv[++i];
        if (strcmp(name, "--exe") == 0)
            opt.exe = value;
        else if (strcmp(name, "--checklist") == 0)
            opt.checklist = value;
        else if (strcmp(name, "--args") == 0)
            opt.args = value;
        else if (strcmp(name, "--hold") == 0)
            opt.holds.push_back(Hold{value, 0});
        else if (strcmp(name, "--hold-sharing-read") == 0)
            opt.holds.push_back(Hold{value, FILE_SHARE_READ});
        else if (strcmp(name, "--timeout") == 0)
            g_timeoutMs = static_cast<DWORD>(atoi(value)) * 1000;
    }
    if (opt.exe == NULL || opt.checklist == NULL) {
        Fail("usage: driver --exe PATH --checklist PATH [--hold PATH | --hold-sharing-read "
             "PATH]... [--timeout S] [--show-active]");
        return false;
    }
    return true;
}

// A file held open for reading as another program would hold it: with no
// sharing, opening it to read fails with a sharing violation, and so does
// deleting it; sharing reading, it can be opened to read, but deleting it
// still fails. The handle stays open until the program has ended.
HANDLE HoldFile(const char* path, DWORD sharing)
{
    HANDLE h =
        CreateFileA(path, GENERIC_READ, sharing, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    WriteOut("{\"event\":\"hold\",\"path\":" + Quote(path) + ",\"sharing\":" + Num(sharing) +
             ",\"ok\":" + Bool(h != INVALID_HANDLE_VALUE) + "}\n");
    return h;
}

bool WaitEnded(HANDLE process, DWORD ms)
{
    return WaitForSingleObject(process, ms) == WAIT_OBJECT_0;
}

bool FocusIn(HWND dlg, HWND focus)
{
    return focus != NULL && (focus == dlg || IsChild(dlg, focus));
}

// The dialog as a person sees it: on the screen, taken off it (hidden by
// the program), or destroyed.
const char* DialogState(HWND dlg)
{
    return !IsWindow(dlg) ? "gone" : IsWindowVisible(dlg) ? "visible" : "hidden";
}

// The program starts in its own folder, as a double-click in Explorer starts
// it. The "started" event gives the Windows version the prefix plays and the
// screen the dialog is centred on, as a program of this machine sees them.
// WaitForInputIdle returns once the program's thread first waits for input,
// that is once its dialog's modal loop runs (or the time is up).
bool StartProgram(const char* exe, const char* args, PROCESS_INFORMATION& pi)
{
    std::string dir(exe);
    size_t slash = dir.find_last_of('\\');
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    STARTUPINFOA si;
    memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    std::string cmd = "\"" + std::string(exe) + "\"";
    if (args != NULL)
        cmd += " " + std::string(args);
    if (!CreateProcessA(exe, &cmd[0], NULL, NULL, FALSE, 0, NULL, dir.c_str(), &si, &pi)) {
        Fail("the program did not start");
        return false;
    }
    RECT work = {0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    WriteOut("{\"event\":\"started\",\"pid\":" + Num(pi.dwProcessId) +
             ",\"tid\":" + Num(pi.dwThreadId) + ",\"version\":" + Hex(GetVersion()) +
             ",\"workarea\":[" + Num(work.left) + "," + Num(work.top) + "," + Num(work.right) +
             "," + Num(work.bottom) + "],\"double_click_ms\":" + Num(GetDoubleClickTime()) + "}\n");
    WaitForInputIdle(pi.hProcess, g_timeoutMs);
    return true;
}

// The dialog: the program's first visible #32770 window, once its
// initialisation has put the focus into it, so that the focus reported is
// the one a person meets. Reports and returns NULL when the program ends
// first or no dialog appears in time.
HWND WaitForDialog(const PROCESS_INFORMATION& pi)
{
    HWND dlg = NULL;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < g_timeoutMs) {
        std::vector<HWND> d = VisibleDialogs(pi.dwProcessId);
        if (!d.empty()) {
            dlg = d[0];
            if (FocusIn(dlg, FocusOf(pi.dwThreadId)))
                break;
        }
        if (WaitEnded(pi.hProcess, 50))
            break;
    }
    bool ended = WaitEnded(pi.hProcess, 0);
    if (dlg == NULL || ended) {
        Fail(ended ? "the program ended without showing its dialog" : "no dialog appeared");
        return NULL;
    }
    return dlg;
}

// The dialog as it first appears: caption, styles, place, focus and every
// control. Returns the focused control, where a key press lands.
HWND ReportDialog(HWND dlg, DWORD tid)
{
    HWND focus = FocusOf(tid);
    WriteOut("{\"event\":\"dialog\",\"hwnd\":" + Hex(reinterpret_cast<DWORD>(dlg)) +
             ",\"caption\":" + Quote(WindowText(dlg)) +
             ",\"style\":" + Hex(static_cast<DWORD>(GetWindowLongA(dlg, GWL_STYLE))) +
             ",\"exstyle\":" + Hex(static_cast<DWORD>(GetWindowLongA(dlg, GWL_EXSTYLE))) +
             ",\"rect\":" + Rect(dlg) + ",\"focus_id\":" +
             Num(focus != NULL && focus != dlg ? GetDlgCtrlID(focus) & 0xFFFF : -1) +
             ",\"controls\":" + ControlsJson(dlg) + "}\n");
    return focus;
}

void ClickButton(HWND dlg, int id)
{
    HWND b = ControlById(dlg, id);
    if (b == NULL)
        Fail("the dialog has no such button");
    else
        Click(b);
}

// Keys typed as input go to the thread of the foreground window: the dialog
// is made the foreground window first, trying for up to 2 s.
bool BringToForeground(HWND dlg)
{
    bool foreground = false;
    for (int i = 0; i < 40 && !foreground; ++i) {
        foreground = GetForegroundWindow() == dlg;
        if (!foreground) {
            SetForegroundWindow(dlg);
            Sleep(50);
        }
    }
    return foreground;
}

// The dialog drawn as the active window it is. In Wine's desktop on a
// display with no window manager the dialog becomes the foreground and
// active window yet keeps the grey caption of an inactive one: it is made
// the foreground window and told to draw its frame active. For pictures only.
void ShowActive(HWND dlg)
{
    BringToForeground(dlg);
    SendMessageA(dlg, WM_NCACTIVATE, TRUE, 0);
}

// WinHelp starts its viewer and waits for it: a box the viewer shows
// meanwhile is answered, or the program would wait on it for ever.
void AnswerViewerBoxes(DWORD pid, std::vector<Child>& children)
{
    AddChildren(pid, children);
    for (int i = 0; i < 100 && !children.empty(); ++i) {
        if (AnswerChildBoxes(children))
            break;
        Sleep(50);
    }
}

// Whatever F1 opened has closed again once the focus is back in the
// dialog. Returns the focused window then (NULL if it never came back);
// gone tells whether the program ended meanwhile.
HWND WaitForFocusBack(HWND dlg, const PROCESS_INFORMATION& pi, bool& gone)
{
    gone = WaitEnded(pi.hProcess, 0);
    HWND now = NULL;
    for (int i = 0; i < 60 && !gone; ++i) {
        now = FocusOf(pi.dwThreadId);
        if (FocusIn(dlg, now))
            break;
        gone = WaitEnded(pi.hProcess, 50);
    }
    return now;
}

// F1 becomes WM_HELP only when it arrives as keyboard input: a WM_KEYDOWN
// posted to the button, the way Escape is pressed, stops at the button (so
// Wine 8 behaves). So F1 is typed, once the dialog is the foreground window,
// and the program's own modal loop takes it from its input queue. What F1
// led to is reported as "settled"; then Escape ends the dialog, which must
// still answer the keyboard.
void PressHelp(HWND dlg, const PROCESS_INFORMATION& pi, std::vector<Child>& children)
{
    bool foreground = BringToForeground(dlg);
    UINT typed = foreground ? TypeKey(VK_F1) : 0;
    // Whatever F1 starts (a box, a help window) has shown itself by now.
    WaitForSingleObject(pi.hProcess, 1500);
    AnswerViewerBoxes(pi.dwProcessId, children);
    bool gone = false;
    HWND now = WaitForFocusBack(dlg, pi, gone);
    WriteOut("{\"event\":\"settled\",\"foreground\":" + Bool(foreground) +
             ",\"typed\":" + Num(typed) + ",\"ended\":" + Bool(gone) + ",\"dialog\":\"" +
             DialogState(dlg) + "\",\"focus_in_dialog\":" + Bool(FocusIn(dlg, now)) +
             ",\"others\":" + (gone ? std::string("[]") : OtherWindowsJson(pi.dwProcessId, dlg)) +
             "}\n");
    if (!gone)
        PressKey(now != NULL ? now : dlg, VK_ESCAPE);
}

// The harness's command after "dialog": the button clicked, or the key
// pressed in the focused control, as a person would.
void Press(const std::string& action, HWND dlg, HWND focus, const PROCESS_INFORMATION& pi,
           std::vector<Child>& children)
{
    g_pressedMs = NowMs();
    if (action == "press yes" || action == "press no")
        ClickButton(dlg, action == "press yes" ? IDOK : IDCANCEL);
    else if (action == "key escape" || action == "key enter")
        PressKey(focus != NULL ? focus : dlg, action == "key escape" ? VK_ESCAPE : VK_RETURN);
    else if (action == "key help")
        PressHelp(dlg, pi, children);
    else if (action == "press yes twice") {
        // A command posted to the dialog does not stop at a disabled button:
        // the box's modal loop dispatches it while the first press's flow runs.
        ClickButton(dlg, IDOK);
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(ControlById(dlg, IDOK)));
    } else if (action == "outside") {
        WriteOut("{\"event\":\"outside\",\"foreground\":" + Bool(BringToForeground(dlg)) + "}\n");
        g_pressedMs = NowMs();
        ReadCommand();
    } else if (action != "none")
        Fail("unknown action");
}

// A box of the program not met before: a #32770 window with a static text
// of id 0xFFFF, where MessageBox puts its text. The dialog's own texts have
// that id too, so the dialog is among those seen from the start.
HWND NewBox(DWORD pid, const std::vector<HWND>& seen)
{
    HWND box = NULL;
    for (HWND h : VisibleDialogs(pid)) {
        bool known = false;
        for (HWND s : seen)
            known = known || s == h;
        if (!known && ControlById(h, 0xFFFF) != NULL)
            box = h;
    }
    return box;
}

std::string ButtonIdsJson(HWND box)
{
    std::string r = "[";
    for (HWND c : Children(box)) {
        if (ClassName(c) == "Button" && IsWindowVisible(c)) {
            if (r.size() > 1)
                r += ",";
            r += Num(GetDlgCtrlID(c) & 0xFFFF);
        }
    }
    return r + "]";
}

// A box as a person sees it: its owner, caption, text, buttons, place, and
// whether the dialog behind it is still on the screen, and its buttons
// enabled (their own state: the box disables the dialog itself); seenMs is
// when the driver first saw it, after the press.
void ReportBox(HWND box, HWND dlg, double seenMs)
{
    // Let the box finish laying itself out before it is read.
    Sleep(100);
    std::string buttons = ButtonIdsJson(box);
    HWND text = ControlById(box, 0xFFFF);
    // With no dialog (a run without one), there is none to report on.
    std::string dialog =
        dlg == NULL ? std::string("\"none\",\"dialog_buttons_enabled\":[]")
                    : "\"" + std::string(DialogState(dlg)) + "\",\"dialog_buttons_enabled\":[" +
                          Bool(IsWindowEnabled(ControlById(dlg, IDOK)) != 0) + "," +
                          Bool(IsWindowEnabled(ControlById(dlg, IDCANCEL)) != 0) + "]";
    WriteOut("{\"event\":\"box\",\"hwnd\":" + Hex(reinterpret_cast<DWORD>(box)) +
             ",\"owner\":" + Hex(reinterpret_cast<DWORD>(GetWindow(box, GW_OWNER))) +
             ",\"caption\":" + Quote(WindowText(box)) + ",\"text\":" + Quote(WindowText(text)) +
             ",\"buttons\":" + buttons + ",\"dialog\":" + dialog + ",\"rect\":" + Rect(box) +
             ",\"seen_ms\":" + Ms(seenMs) + "}\n");
}

// The harness's command after "box": the button it names is clicked.
void AnswerBox(HWND box)
{
    std::string answer = ReadCommand();
    int id = 0;
    if (!IsWindow(box) || !IsWindowVisible(box))
        Fail("the box left the screen before it was answered");
    else if (sscanf(answer.c_str(), "click %d", &id) == 1 && ControlById(box, id) != NULL)
        Click(ControlById(box, id));
    else
        Fail("the box has no such button");
}

// Every box the program shows, until it ends: each is reported and answered
// as the harness says, and the time limit starts again after each answer.
// Returns whether the program ended in time.
bool AnswerBoxesUntilEnd(const PROCESS_INFORMATION& pi, HWND dlg)
{
    std::vector<HWND> seen(1, dlg);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < g_timeoutMs) {
        if (WaitEnded(pi.hProcess, 5))
            return true;
        HWND box = NewBox(pi.dwProcessId, seen);
        if (box == NULL)
            continue;
        double seenMs = NowMs() - g_pressedMs;
        seen.push_back(box);
        ReportBox(box, dlg, seenMs);
        AnswerBox(box);
        start = GetTickCount();
    }
    return false;
}

// A program that shows no dialog (it was started with a command line that
// asks for none): every window it shows is reported as soon as it is
// visible, each box as a box (and answered as the harness says), anything
// else as a "window", until it ends. Returns whether it ended in time.
bool WatchUntilEnd(const PROCESS_INFORMATION& pi)
{
    std::vector<HWND> seen;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < g_timeoutMs) {
        if (WaitEnded(pi.hProcess, 5))
            return true;
        HWND box = NewBox(pi.dwProcessId, seen);
        if (box != NULL) {
            seen.push_back(box);
            ReportBox(box, NULL, NowMs() - g_pressedMs);
            AnswerBox(box);
            start = GetTickCount();
            continue;
        }
        for (HWND h : VisibleWindows(pi.dwProcessId)) {
            bool known = false;
            for (HWND s : seen)
                known = known || s == h;
            if (known)
                continue;
            seen.push_back(h);
            WriteOut("{\"event\":\"window\",\"class\":" + Quote(ClassName(h)) +
                     ",\"text\":" + Quote(WindowText(h)) + ",\"rect\":" + Rect(h) + "}\n");
        }
    }
    return false;
}

// A program that did not end in time is reported and ended, so that the run
// can still report what it left behind.
void EndProgram(HANDLE process)
{
    Fail("the program did not end");
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 5000);
}

// What the program started and left running (the help viewer stays open
// after it, as on Windows) is reported and ended here: it holds the
// driver's output open and would keep the run from ending.
void ReportChildren(DWORD pid, std::vector<Child>& children)
{
    AddChildren(pid, children);
    std::string left = "[";
    for (Child& c : children) {
        bool running = !WaitEnded(c.h, 2000);
        if (running) {
            TerminateProcess(c.h, 1);
            WaitForSingleObject(c.h, 5000);
        }
        if (left.size() > 1)
            left += ",";
        left += "{\"exe\":" + Quote(c.exe) + ",\"box_answered\":" + Bool(c.answered) +
                ",\"left_running\":" + Bool(running) + "}";
        CloseHandle(c.h);
    }
    WriteOut("{\"event\":\"children\",\"items\":" + left + "]}\n");
}

// Whether the program ended by itself, and its exit code (1 when the
// driver had to end it).
void ReportExit(HANDLE process, bool ended)
{
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    WriteOut("{\"event\":\"exit\",\"ended\":" + Bool(ended) + ",\"code\":" + Num(code) + "}\n");
}

// The files the driver held open for the run are let go.
void ReleaseHeld(const std::vector<HANDLE>& held)
{
    for (HANDLE h : held)
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!ParseArguments(argc, argv, opt))
        return 2;
    std::vector<std::string> list = ReadChecklist(opt.checklist);
    WriteOut(CheckJson("before", list));
    std::vector<HANDLE> held;
    for (const Hold& h : opt.holds)
        held.push_back(HoldFile(h.path, h.sharing));

    PROCESS_INFORMATION pi;
    if (!StartProgram(opt.exe, opt.args, pi))
        return 1;
    std::vector<Child> children;
    bool ended;
    if (opt.noDialog) {
        g_pressedMs = NowMs();
        ended = WatchUntilEnd(pi);
    } else {
        HWND dlg = WaitForDialog(pi);
        if (dlg == NULL) {
            TerminateProcess(pi.hProcess, 1);
            WriteOut(CheckJson("after", list));
            return 1;
        }
        // A picture shows the dialog as a person meets it: active.
        if (opt.showActive)
            ShowActive(dlg);
        HWND focus = ReportDialog(dlg, pi.dwThreadId);
        Press(ReadCommand(), dlg, focus, pi, children);
        ended = AnswerBoxesUntilEnd(pi, dlg);
    }
    if (!ended)
        EndProgram(pi.hProcess);
    ReportChildren(pi.dwProcessId, children);
    ReportExit(pi.hProcess, ended);

    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ReleaseHeld(held);
    WriteOut(CheckJson("after", list));
    return 0;
}
