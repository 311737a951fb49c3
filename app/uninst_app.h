// The application object: it runs the confirmation dialog once, or the work
// without it, as the command line asks, and ends with the exit code.
#pragma once

#include "../framework/framework.h"

class CUninstallApp : public CWinApp
{
public:
    CUninstallApp() : m_nExitCode(0) {}

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    DECLARE_MESSAGE_MAP()

private:
    int m_nExitCode; // what the run came to, for a batch file (ExitCode)
};
