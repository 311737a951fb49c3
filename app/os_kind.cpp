#include "os_kind.h"

OsKind ClassifyHost(DWORD version)
{
    const BYTE major = LOBYTE(LOWORD(version));
    const bool win9xLine = (version & 0x80000000UL) != 0; // also set on Win32s
    switch (major) {
    case 4:
        // Any minor counts: 0 is 95, 10 is 98, 90 is Me. NT 4.0 has bit 31 clear.
        return win9xLine ? OS_WIN9X : OS_OTHER;
    case 5:
        return OS_NT5;
    default:
        return OS_OTHER; // 3 is Win32s or NT 3.x; 6 and later are unknown here
    }
}
