// Whether a file or a key of the product is there: the one question that
// detection, the test for what is left of the product and the look after
// the removal all ask.
#pragma once

#include <windows.h>

#include "row_path.h"

// True unless opening the key under HKEY_LOCAL_MACHINE answers "not found":
// a key that cannot be opened for another reason is there all the same. The
// handle, if any, is closed at once.
bool KeyPresent(const char* pszKeyPath);

// What a path of the product's files is, from its attributes alone: Windows
// 95/98/Me can refuse to open a file that another program holds, and a held
// file taken for gone would be reported as removed. FILE_GONE when the
// system answers "file not found" or "path not found"; FILE_FOLDER when the
// path is a folder: one that bears a file's name is not that file, and the
// program neither deletes it, nor changes its attributes, nor names it as
// left (the user told to delete it would delete what it holds); FILE_THERE
// otherwise, *pdwAttributes then being its attributes, or
// INVALID_FILE_ATTRIBUTES when the system gave none for another reason
// (access denied, a sharing violation): it may well be there.
enum FileLook { FILE_GONE, FILE_THERE, FILE_FOLDER };
FileLook LookAtFile(const char* pszPath, DWORD* pdwAttributes);

// True when LookAtFile finds the product's file there.
bool FilePresent(const char* pszPath);

// True when a file or key row of the given groups (RowGroup bits) is there:
// its files in FileRows's order, then its keys in KeyRows's, up to the
// first one found.
bool AnyRowPresent(unsigned groups, const RowDirectories& dirs);
