// When a message box may appear after the user's press: once the keyboard
// and the mouse have been quiet for the double-click time and nothing is held
// down. A key held on "はい" repeats (the dialog manager acts on each
// WM_KEYDOWN), a burst of clicks lands its last click where the box puts OK,
// and OK on the restart box restarts Windows at once: the box must not take
// a press that was meant for the dialog. The decision alone lives here, as
// plain arithmetic on tick counts, so that it is tested without a clock; the
// Win32 host looks at the input and sleeps.
#pragma once

#include <windows.h>

class CInputQuiet
{
public:
    // The longest sleep between two looks: the thread reads no messages while
    // it sleeps, and Windows (and Wine) hand over queued input only when it
    // reads again.
    enum { kLookEveryMs = 20 };

    // dwPressed: GetTickCount at the press that started the work, the last
    // input known so far. dwQuietMs: how long the input must be still (the
    // double-click time). dwBoundMs: the longest wait, from dwStarted, the
    // moment the box was asked for, so that a stuck key cannot hold the box
    // back for ever however long the work took.
    CInputQuiet(DWORD dwPressed, DWORD dwStarted, DWORD dwQuietMs, DWORD dwBoundMs)
        : m_dwLastInput(dwPressed), m_dwStarted(dwStarted), m_dwQuietMs(dwQuietMs),
          m_dwBoundMs(dwBoundMs)
    {
    }

    // One look at dwNow: bInput when a press or a release came since the last
    // look (and was thrown away), bHeld when a key or a mouse button is down.
    // Returns how long to sleep before the next look; 0 when the box may show
    // now. Tick counts wrap after 49.7 days: only differences are used.
    DWORD Look(DWORD dwNow, bool bInput, bool bHeld)
    {
        DWORD dwWaited = dwNow - m_dwStarted;
        if (dwWaited >= m_dwBoundMs)
            return 0;
        // A key or button held down is input for as long as it is held:
        // the quiet time starts when it is let go, even if its release
        // message went to another window.
        if (bInput || bHeld)
            m_dwLastInput = dwNow;
        DWORD dwQuiet = dwNow - m_dwLastInput;
        if (dwQuiet >= m_dwQuietMs)
            return 0;
        DWORD dwSleep = m_dwQuietMs - dwQuiet;
        if (dwSleep > m_dwBoundMs - dwWaited)
            dwSleep = m_dwBoundMs - dwWaited;
        return dwSleep < kLookEveryMs ? dwSleep : static_cast<DWORD>(kLookEveryMs);
    }

private:
    DWORD m_dwLastInput;
    DWORD m_dwStarted;
    DWORD m_dwQuietMs;
    DWORD m_dwBoundMs;
};
