// The program's own resources in a language the program chooses. Windows'
// own choice (FindResourceA, LoadStringA, DialogBoxParamA) follows the
// thread's or the system's language, which says nothing of the ANSI code
// page a text will be shown through; a program that picks its language from
// that code page asks for the resource in that language itself.
#pragma once

#include <windows.h>

// The module that holds the resources: the executable.
HINSTANCE ResourceModule();

// The bytes of resource nId of type pszType in exactly wLanguage; NULL when
// the module has none in that language. The resources are the build's own,
// so their layout is read as the resource compiler writes it.
const BYTE* FindResourceIn(LPCSTR pszType, UINT nId, LANGID wLanguage);

// Block nBlock of the string table in wLanguage, the strings of ids
// 16 (nBlock - 1) to 16 nBlock - 1, each converted from its UTF-16 to code
// page nCodePage (CP_ACP: the ANSI code page, as LoadStringA converts) and
// put one after the other into pRoom (cbRoom bytes, cbRoom > 0) with its
// zero: apszText[i] is the string of the block's i-th id, "" where it is
// absent, empty or does not fit.
enum { kStringsPerBlock = 16 };
void LoadStringBlockIn(UINT nBlock, LANGID wLanguage, UINT nCodePage,
                       const char* apszText[kStringsPerBlock], char* pRoom, unsigned cbRoom);
