// Every text the user reads, one table per language, chosen once from the
// ANSI code page (TextsForCodePage): Shift-JIS bytes reach an ANSI call as
// Japanese only on code page 932, and come out as "?" or mojibake on any
// other, so there the program speaks English, in ASCII, which every ANSI
// code page shows. messages.cpp is UTF-8 and is compiled with the execution
// character set CP932.
#pragma once

#include <windows.h>

struct TextTable {
    const char* pszCaption; // T: the dialog's caption and every box's
    // The dialog's controls in the template's order: "はい", "いいえ", the
    // line that names the product and the question; all NULL where the
    // template's Japanese is shown as it is.
    enum { kDialogControls = 4 };
    const char* apszControls[kDialogControls];
    const char* pszRemoved;        // M1
    const char* pszRemovedRestart; // M2
    const char* pszNotInstalled;   // M3
    // M4 (Windows 2000/XP) and M5 (Windows 95/98/Me) are laid out by one
    // piece of code (CUninstallDlg::FormatLeftovers): the header, a blank
    // line, one line per item named (pszItem, then its path), the count of
    // those not named (pszMoreLeft, a %u format), a blank line and the
    // advice, whose lines are broken where no word is split.
    const char* pszNotRemoved;
    const char* pszNotRemovedAdvice;
    const char* pszPartlyRemoved;
    const char* pszPartlyRemovedAdvice;
    const char* pszItem;
    const char* pszMoreLeft;
};

extern const TextTable g_japaneseTexts;
extern const TextTable g_englishTexts;

// The Japanese table on code page 932, the English one on every other.
const TextTable& TextsForCodePage(UINT nCodePage);

// The Japanese texts by name, as Shift-JIS (code page 932) bytes.
extern const char g_szCaption[];        // T
extern const char g_szRemoved[];        // M1
extern const char g_szRemovedRestart[]; // M2
extern const char g_szNotInstalled[];   // M3

// --- The usage box (/?) ------------------------------------------------------
// The switches and the exit codes, for the box that /? and a command line
// not understood show, with the caption of TextsForCodePage's table.
extern const char g_szUsage[];        // Japanese, Shift-JIS bytes
extern const char g_szUsageEnglish[]; // ASCII
// g_szUsage where TextsForCodePage gives the Japanese table, else the English.
const char* UsageTextForCodePage(UINT nCodePage);
