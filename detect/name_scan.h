// A skip-based search for a short text in the bytes of a file, for the
// content test of OEM INF copies. Its answers are those of the plain rule
// that compares the text at every offset k from 0 to cb - (bytes the text
// occupies), the last included; it reads two bytes of a window and nearly
// always moves on by almost the text's whole length.
#pragma once

#include <windows.h>

enum ScanForm {
    // The text as ANSI bytes; letters A to Z match in either case, every
    // other byte must be equal (the rule of RtStrNICmp).
    SCAN_ANSI_FOLDED = 0,
    // The text as UTF-16: each character's code, then a zero byte, compared
    // exactly, at even and odd offsets alike.
    SCAN_UTF16_EXACT = 1,
};

// True when pData[0..cb) holds the nChars characters of pszText in the given
// form. pszText holds no zero byte among them; nChars is 2 to 127. Reads no
// byte outside pData[0..cb); a buffer shorter than the text never matches.
// Keeps a table of the module's own for each form between calls, built at
// the form's first call and again only when another text comes, so one scan
// runs at a time.
bool ScanForText(const BYTE* pData, DWORD cb, const char* pszText, unsigned nChars, ScanForm form);
