// The paint context of one WM_PAINT, given back when it goes out of scope.
#pragma once

#include <windows.h>

class CWnd;

class CPaintDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

    HDC m_hDC;

private:
    CPaintDC(const CPaintDC&);
    CPaintDC& operator=(const CPaintDC&);
    HWND m_hWnd;
    PAINTSTRUCT m_ps;
};
