// The kind of Windows the program runs on; every later decision branches on it.
#pragma once

#include <windows.h>

enum OsKind {
    OS_OTHER = 0, // Win32s, NT 3.x, NT 4.0, Vista and later
    OS_WIN9X = 1, // Windows 95, 98, Me
    OS_NT5 = 2,   // Windows 2000, XP and every NT 5.x
};

// Classifies GetVersion's packed value.
OsKind ClassifyHost(DWORD version);
