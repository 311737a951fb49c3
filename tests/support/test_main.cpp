// The entry of every test program, in place of GoogleTest's own: the same,
// except that the thread GoogleTest keeps on Windows to watch the main
// thread has finished starting before the first test. GoogleTest starts it
// the first time a test uses SCOPED_TRACE (or fails); in a program whose
// last test is the first to do so and ends a moment later, the process
// exits while that thread is still being set up, and under load Wine then
// kills the process with SIGSEGV after every test has passed.
#include <windows.h>

#include <gtest/gtest.h>

namespace
{

HANDLE g_threadStarted = NULL;

void NTAPI OnThreadStart(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_THREAD_ATTACH && g_threadStarted != NULL)
        SetEvent(g_threadStarted);
}

} // namespace

// The loader calls the program's TLS callbacks in each new thread once it
// has set the thread up, before the thread's own code runs.
extern "C" __attribute__((section(".CRT$XLB"), used))
const PIMAGE_TLS_CALLBACK kr_test_thread_start = OnThreadStart;

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    g_threadStarted = CreateEventA(NULL, TRUE, FALSE, NULL);
    {
        SCOPED_TRACE("GoogleTest starts its watcher thread here");
    }
    // Bounded: a program is never kept from running its tests.
    if (g_threadStarted != NULL)
        WaitForSingleObject(g_threadStarted, 10000);
    return RUN_ALL_TESTS();
}
