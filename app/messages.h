// The texts the program shows in its message boxes, as Shift-JIS (code page
// 932) bytes for the ANSI calls. messages.cpp is UTF-8 and is compiled with
// the execution character set CP932.
#pragma once

extern const char g_szCaption[];        // T: caption of every box
extern const char g_szRemoved[];        // M1
extern const char g_szRemovedRestart[]; // M2
extern const char g_szNotInstalled[];   // M3
// M4 (Windows 2000/XP) and M5 (Windows 95/98/Me), line by line: the first
// line, then one line per item left, then the count of those not named (a
// %u format, shared by both), then the last line.
extern const char g_szNotRemoved[];
extern const char g_szNotRemovedLast[];
extern const char g_szPartlyRemoved[];
extern const char g_szPartlyRemovedLast[];
extern const char g_szMoreLeft[];
