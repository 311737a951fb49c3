// A modal dialog from a template of the program's resources, in the language
// its owner chooses, driven by its message map.
#pragma once

#include <windows.h>

#include "wnd.h"

class CDialog : public CWnd
{
public:
    // The template nIDTemplate in exactly wLanguage (resources.h).
    CDialog(UINT nIDTemplate, LANGID wLanguage, CWnd* pParentWnd = NULL);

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
    const BYTE* Template() const;
    bool TemplateAtOrigin() const;
    void CenterOnScreen();

    UINT m_nIDTemplate;
    LANGID m_wLanguage;
    CWnd* m_pParentWnd;
};
