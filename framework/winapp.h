// The one application object of a program: it runs the program from the
// entry code and handles the commands no window handles.
#pragma once

#include <windows.h>

#include "msgtarget.h"

class CWnd;

class CWinApp : public CMsgTarget
{
public:
    CWinApp();

    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd;

    // Runs once from the entry code; returning FALSE ends the process.
    virtual BOOL InitInstance();
    // Runs once InitInstance has returned: the process's exit code.
    virtual int ExitInstance();

    // Loads an icon resource of this module at the system's large icon size.
    HICON LoadIcon(UINT nIDResource) const;

    // Controls of a subsystem 4.0 program already have the 3-D look on every
    // Windows it meets, so nothing is loaded (loading ctl3d32.dll by name could
    // pick one up from the current folder).
    void Enable3dControlsStatic() {}

    // Opens the help file beside the executable (same name, .hlp) with WinHelp
    // when one exists; otherwise does nothing.
    void OnHelp();

    DECLARE_MESSAGE_MAP()
};

// The one application object, set by its constructor.
CWinApp* GetWinApp();

// The framework's entry: InitInstance, then ExitInstance's exit code.
int RunWinApp();
