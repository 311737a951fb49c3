// A modal dialog from a template of the program's resources, driven by its
// message map.
#pragma once

#include <windows.h>

#include "wnd.h"

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);

    // Runs the dialog modally; returns the value given to EndDialog, or -1
    // when the dialog could not be created.
    INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    void OnPaint() { Default(); }

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool RouteCommand(UINT nId);
    bool TemplateAtOrigin() const;
    void CenterOnScreen();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
};
