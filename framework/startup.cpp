// Entry code and the runtime support that g++ expects, for an executable that
// links no C runtime. Linked into the product only; test executables use the
// normal runtime.
#include "../host/host.h"
#include "../runtime/rt.h"
#include "winapp.h"

typedef void (*PFN_VOID)();

// The linker script of i386 PE brackets the .ctors section with these: a -1
// (or a count) first, the constructors, then a zero.
extern "C" PFN_VOID __CTOR_LIST__[];

namespace
{

const int kMaxExitHandlers = 8;
PFN_VOID g_exitHandlers[kMaxExitHandlers];
int g_nExitHandlers = 0;

void RunGlobalConstructors()
{
    int n = 0;
    while (__CTOR_LIST__[n + 1] != 0)
        ++n;
    // Same order as gcc's own startup: last entry first.
    for (int i = n; i >= 1; --i)
        __CTOR_LIST__[i]();
}

void RunExitHandlers()
{
    while (g_nExitHandlers > 0)
        g_exitHandlers[--g_nExitHandlers]();
}

} // namespace

extern "C" {

int atexit(PFN_VOID pfn)
{
    if (g_nExitHandlers == kMaxExitHandlers)
        return -1;
    g_exitHandlers[g_nExitHandlers++] = pfn;
    return 0;
}

// g++ may call these for block copies and clears even when the program
// does not.
void* memset(void* dst, int value, size_t n)
{
    RtFill(dst, value, n);
    return dst;
}

void* memcpy(void* dst, const void* src, size_t n)
{
    RtCopy(dst, src, n);
    return dst;
}

void* memmove(void* dst, const void* src, size_t n)
{
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* s = static_cast<const unsigned char*>(src);
    if (d < s) {
        while (n--)
            *d++ = *s++;
    } else {
        while (n--)
            d[n] = s[n];
    }
    return dst;
}

int memcmp(const void* a, const void* b, size_t n)
{
    const unsigned char* p = static_cast<const unsigned char*>(a);
    const unsigned char* q = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i])
            return p[i] < q[i] ? -1 : 1;
    return 0;
}

void __cxa_pure_virtual()
{
    ExitProcess(3);
}

void WinMainCRTStartup()
{
    RunGlobalConstructors();
    int rc = RunWinApp();
    RunExitHandlers();
    ExitProcess(static_cast<UINT>(rc));
}

} // extern "C"

// The program creates no object with new; the compiler still wants these
// for the classes with virtual destructors.
void operator delete(void* p)
{
    HostFree(p);
}

void operator delete(void* p, size_t)
{
    HostFree(p);
}
