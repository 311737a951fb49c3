// The Win32 host's message box against real input on Wine: what was queued
// for the dialog before the box is gone when the box shows, input that keeps
// coming holds the box back, and so does a key held down. A window of the
// test's own stands for the dialog; a CBT hook sees the box as it is shown,
// looks at the queue then, and ends it with a posted IDOK.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "host/host.h"

namespace
{

// What the stand-in dialog was handed while the box was up.
std::vector<UINT> g_dispatched;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if ((msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= 0x020E) ||
        (msg >= WM_NCMOUSEMOVE && msg <= 0x00AD) || msg == WM_APP)
        g_dispatched.push_back(msg);
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// The box as the hook saw it: when it was shown, and what was still queued
// for the thread at that moment.
struct Shown {
    bool seen = false;
    DWORD at = 0;
    std::vector<UINT> queued;
};
Shown g_shown;
HHOOK g_hook = NULL;

const UINT kQueuedKinds[] = {WM_KEYDOWN,       WM_KEYUP,       WM_CHAR,        WM_SYSKEYDOWN,
                             WM_LBUTTONDOWN,   WM_LBUTTONUP,   WM_RBUTTONDOWN, WM_MOUSEWHEEL,
                             WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_APP};

LRESULT CALLBACK OnCbt(int code, WPARAM wp, LPARAM lp)
{
    if (code == HCBT_ACTIVATE && !g_shown.seen) {
        char cls[32] = "";
        HWND box = reinterpret_cast<HWND>(wp);
        GetClassNameA(box, cls, sizeof(cls));
        if (std::string(cls) == "#32770") {
            g_shown.seen = true;
            g_shown.at = GetTickCount();
            MSG msg;
            for (UINT kind : kQueuedKinds)
                if (PeekMessageA(&msg, NULL, kind, kind, PM_NOREMOVE))
                    g_shown.queued.push_back(kind);
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
    }
    return CallNextHookEx(g_hook, code, wp, lp);
}

class BoxInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "KrBoxInputOwner";
        RegisterClassA(&wc);
        // Hidden: under Wine without a window manager, each top-level window
        // taken off the screen costs a wait of its own.
        owner_ = CreateWindowA("KrBoxInputOwner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                               NULL, NULL, wc.hInstance, NULL);
        ASSERT_TRUE(owner_ != NULL);

        // Whatever the window's creation queued is not the test's.
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        g_dispatched.clear();
        g_shown = Shown();
        g_hook = SetWindowsHookExA(WH_CBT, OnCbt, NULL, GetCurrentThreadId());
        ASSERT_TRUE(g_hook != NULL);
    }
    void TearDown() override
    {
        UnhookWindowsHookEx(g_hook);
        DestroyWindow(owner_);
    }
    // The box, as the flow shows it after a press long past: no wait is owed
    // to the press itself.
    int ShowBox()
    {
        return HostMessageBox(owner_, "text", "caption", MB_OK, GetTickCount() - 60000,
                              BOX_OVER_DIALOG);
    }
    // The box for a press at pressed, while another thread runs input(arg).
    void ShowBoxWhile(LPTHREAD_START_ROUTINE input, void* arg, DWORD pressed)
    {
        HANDLE t = CreateThread(NULL, 0, input, arg, 0, NULL);
        ASSERT_TRUE(t != NULL);
        EXPECT_EQ(IDOK, HostMessageBox(owner_, "text", "caption", MB_OK, pressed, BOX_OVER_DIALOG));
        WaitForSingleObject(t, 10000);
        CloseHandle(t);
    }
    // The box showed at least half the double-click time after the last
    // input (the host looks again every few milliseconds, no more).
    void ExpectQuietBefore(DWORD lastInput, const char* what)
    {
        ASSERT_TRUE(g_shown.seen);
        ASSERT_NE(0u, lastInput);
        EXPECT_GE(static_cast<long>(g_shown.at - lastInput),
                  static_cast<long>(GetDoubleClickTime() / 2))
            << what;
    }

    HWND owner_ = NULL;
};

bool Contains(const std::vector<UINT>& v, UINT m)
{
    for (UINT x : v)
        if (x == m)
            return true;
    return false;
}

TEST_F(BoxInput, InputQueuedBeforeTheBoxIsGoneWhenItShows)
{
    // Keys and clicks that came during the work, in the client area and on
    // the frame; a message that is no input stays for the dialog.
    for (UINT kind : kQueuedKinds)
        PostMessageA(owner_, kind, kind == WM_KEYDOWN || kind == WM_KEYUP ? VK_RETURN : 0, 0);
    EXPECT_EQ(IDOK, ShowBox());
    ASSERT_TRUE(g_shown.seen);
    for (UINT kind : kQueuedKinds) {
        bool input = kind != WM_APP;
        EXPECT_EQ(!input, Contains(g_shown.queued, kind))
            << "message 0x" << std::hex << kind << " queued when the box showed";
        EXPECT_EQ(!input, Contains(g_dispatched, kind))
            << "message 0x" << std::hex << kind << " reached the dialog";
    }
}

// Posts a click to the window every 300 ms after the first, count times in
// all; the tick of the last is kept.
struct Burst {
    HWND to;
    int count;
    DWORD last;
};

DWORD WINAPI PostBurst(void* p)
{
    Burst* b = static_cast<Burst*>(p);
    for (int i = 1; i < b->count; ++i) {
        Sleep(300);
        b->last = GetTickCount();
        PostMessageA(b->to, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    }
    return 0;
}

TEST_F(BoxInput, InputEveryThreeHundredMillisecondsKeepsTheBoxBack)
{
    // The burst begins with the press that started the work, which took no
    // time.
    DWORD pressed = GetTickCount();
    Burst burst = {owner_, 6, 0};
    PostMessageA(owner_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ShowBoxWhile(PostBurst, &burst, pressed);
    ExpectQuietBefore(burst.last, "the box showed before the presses stopped");
    EXPECT_FALSE(Contains(g_dispatched, WM_LBUTTONDOWN));
}

// Holds a key down for ms, then lets it go; the tick of the release is kept.
struct Hold {
    WORD vk;
    DWORD ms;
    DWORD released;
};

void Key(WORD vk, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(in));
}

DWORD WINAPI HoldKey(void* p)
{
    Hold* h = static_cast<Hold*>(p);
    Sleep(h->ms);
    h->released = GetTickCount();
    Key(h->vk, true);
    return 0;
}

TEST_F(BoxInput, AKeyHeldDownKeepsTheBoxBackUntilItIsReleased)
{
    Hold hold = {VK_SHIFT, 1200, 0};
    Key(hold.vk, false);
    ASSERT_TRUE(GetAsyncKeyState(hold.vk) & 0x8000) << "a key sent down is reported down";
    ShowBoxWhile(HoldKey, &hold, GetTickCount() - 60000);
    ExpectQuietBefore(hold.released, "the box showed while the key was down");
}

} // namespace
