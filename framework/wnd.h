// A window of the program: its handle, and the few calls on it the program
// makes.
#pragma once

#include <windows.h>

#include "msgtarget.h"

class CWnd : public CMsgTarget
{
public:
    CWnd() : m_hWnd(NULL), m_bUseDefault(false) {}

    HWND m_hWnd;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SetWindowText(const char* pszText) { ::SetWindowTextA(m_hWnd, pszText); }
    BOOL IsIconic() const;
    void GetClientRect(RECT* pRect) const;

protected:
    // Leaves the message being handled to Windows' default processing.
    void Default() { m_bUseDefault = true; }

    bool m_bUseDefault;
};
