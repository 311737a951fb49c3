// The texts the program shows in its message boxes, as Shift-JIS (code page
// 932) bytes for the ANSI calls. messages.cpp is UTF-8 and is compiled with
// the execution character set CP932.
#pragma once

extern const char g_szCaption[];        // T: caption of every box
extern const char g_szRemoved[];        // M1
extern const char g_szRemovedRestart[]; // M2
extern const char g_szNotInstalled[];   // M3
extern const char g_szNotRemoved[];     // M4
// M5, line by line: the header, then one line per item left, then the count
// of those not named (a %u format), then the closing line.
extern const char g_szPartlyRemoved[];
extern const char g_szMoreLeft[];
extern const char g_szDeleteThenRestart[];
