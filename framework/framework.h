// Our small application framework: one application object, modal dialogs
// driven by message maps, a paint context and heap text. It offers only what
// a one-dialog program needs and knows nothing of the product.
#pragma once

#include <windows.h>

#include "../runtime/cstring.h"
#include "../runtime/rt.h"

class CMsgTarget;
class CWnd;

// ---------------------------------------------------------------------------
// Message maps. A class lists the messages and commands it handles between
// BEGIN_MESSAGE_MAP and END_MESSAGE_MAP; lookups walk from the most derived
// class to its bases. Each entry holds a small thunk that calls the member
// handler and gives back its result for Windows.

typedef LRESULT (*PFN_THUNK)(CMsgTarget* pTarget);

struct MessageMapEntry {
    UINT nMessage; // window message; WM_COMMAND for a command entry
    UINT nId;      // the command id for WM_COMMAND, else 0
    PFN_THUNK pfnThunk;
};

struct MessageMap {
    const MessageMap* (*pfnGetBaseMap)();
    const MessageMapEntry* pEntries; // ends with an entry whose thunk is 0
};

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const MessageMap* GetThisMessageMap();                                                  \
    virtual const MessageMap* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const MessageMap* theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const MessageMap* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        typedef theClass ThisClass __attribute__((unused));                                        \
        typedef baseClass TheBaseClass;                                                            \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0                                                                                    \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};                     \
    return &map;                                                                                   \
    }

// Thunks are instances of these templates, so every map is constant data
// that needs no code to build at start-up.
// T is the class of the map; PM the handler's member type, which names the
// base class when the handler is inherited (CWinApp::OnHelp).
template <class T, class PM, PM pfn> LRESULT VoidThunk(CMsgTarget* p)
{
    (static_cast<T*>(p)->*pfn)();
    return 0;
}

template <class T, class PM, PM pfn> LRESULT HcursorThunk(CMsgTarget* p)
{
    return reinterpret_cast<LRESULT>((static_cast<T*>(p)->*pfn)());
}

#define KR_THUNK(kind, memberFn)                                                                   \
    &kind<ThisClass, decltype(&ThisClass::memberFn), &ThisClass::memberFn>

#define ON_COMMAND(id, memberFn) {WM_COMMAND, (id), KR_THUNK(VoidThunk, memberFn)},

#define ON_WM_PAINT() {WM_PAINT, 0, KR_THUNK(VoidThunk, OnPaint)},

#define ON_WM_QUERYDRAGICON() {WM_QUERYDRAGICON, 0, KR_THUNK(HcursorThunk, OnQueryDragIcon)},

// The standard Help command (F1).
#define ID_STANDARD_HELP 0xE146

class CMsgTarget
{
public:
    // Runs the handler that the message maps bind to nMessage (and nId for
    // WM_COMMAND). Returns false when no class in the chain handles it.
    bool DispatchMapped(UINT nMessage, UINT nId, LRESULT* pResult);

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;
};

// ---------------------------------------------------------------------------

class CWinApp : public CMsgTarget
{
public:
    CWinApp();

    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd;

    // Runs once from the entry code; returning FALSE ends the process.
    virtual BOOL InitInstance();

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

// The framework's entry: InitInstance, then the process's exit code.
int RunWinApp();

// ---------------------------------------------------------------------------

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
