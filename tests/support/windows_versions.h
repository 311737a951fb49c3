// GetVersion() as each Windows the tests play returns it, and as Wine's
// emulation of it does (tools/wine-run sets the version per program from
// KR420_WINVER, by Wine's name).
#pragma once

#include <windows.h>

namespace winver
{

const DWORD kWin95 = 0xC0000004;
const DWORD kWin98 = 0xC0000A04;
const DWORD kWinMe = 0xC0005A04;
const DWORD kNt4 = 0x05650004;
const DWORD kWin2000 = 0x08930005;
const DWORD kWinXp = 0x0A280105;
const DWORD kWin10NoManifest = 0x23F00206; // what a program without a manifest is told

struct WineVersion {
    const char* name; // Wine's name of the version
    DWORD packed;
};

const WineVersion kWineVersions[] = {
    {"win95", kWin95},   {"win98", kWin98}, {"winme", kWinMe},           {"nt40", kNt4},
    {"win2k", kWin2000}, {"winxp", kWinXp}, {"win10", kWin10NoManifest},
};

} // namespace winver
