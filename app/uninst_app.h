// The application object: it runs the confirmation dialog once.
#pragma once

#include "../framework/framework.h"

class CUninstallApp : public CWinApp
{
public:
    CUninstallApp() {}

    virtual BOOL InitInstance();

    DECLARE_MESSAGE_MAP()
};
