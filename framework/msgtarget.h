// Message maps, and the class that carries them. A class lists the messages
// and commands it handles between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP;
// lookups walk from the most derived class to its bases. Each entry holds a
// small thunk that calls the member handler and gives back its result for
// Windows.
#pragma once

#include <windows.h>

class CMsgTarget;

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
    // Inline: the table of virtual functions is then emitted where objects of
    // derived classes are constructed, not in msgtarget.cpp, which constructs
    // none (ld warns about such an unreferenced table under link-time
    // optimisation).
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
};
