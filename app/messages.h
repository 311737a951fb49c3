// Every text the user reads, one resource file per language (res/lang/*.rc:
// the dialog and the string table), chosen once from the ANSI code page:
// Shift-JIS reaches an ANSI call as Japanese only on code page 932 and comes
// out as "?" or mojibake on any other, so there the program speaks English,
// in ASCII, which every ANSI code page shows.
#pragma once

#include <windows.h>

// A language of the program: the ANSI code page it is shown on, which its
// texts are converted to (CP_ACP for the language of every other code page),
// and the language of its resources.
struct Language {
    UINT nCodePage;
    LANGID wLanguage;
};

// The row of the table of languages (messages.cpp) for the ANSI code page
// nCodePage.
const Language& LanguageForCodePage(UINT nCodePage);

// The texts of the boxes in one language, loaded from its string table once,
// as the bytes its code page gives them, into the table's own fixed room. A
// text that is missing or does not fit is "".
struct TextTable {
    explicit TextTable(const Language& language);

    const char* pszCaption;        // T: the dialog's caption and every box's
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
    // The box of /? and of a command line not understood: the switches and
    // the exit codes.
    const char* pszUsage;

private:
    // Room for every text of a language at once: the English ones, the
    // longest, take under two thirds of it.
    enum { kRoom = 1536 };
    char m_achRoom[kRoom];
};
