// Naming the keys and files of the catalogue (the numbered instance keys of
// a device class, a file below a directory), and looking whether they are
// there.
#pragma once

#include "../host/host.h"
#include "footprint.h"

// Prints the key of instance k of a device class (a K row with "%s", the
// instance printed "%04d") into pszKeyPath. False when it does not fit: the
// buffer then names no key.
bool PrintInstanceKey(char pszKeyPath[kPathBufferSize], const char* pszClassKeyFormat, int k);

// Prints pszDir, pszFolder and pszName one after the other into pszPath.
// False when the path does not fit: a path cut short could name another file.
bool PrintFilePath(char pszPath[kPathBufferSize], const char* pszDir, const char* pszFolder,
                   const char* pszName);

// True unless opening the key under HKEY_LOCAL_MACHINE answers "not found":
// a key that cannot be opened for another reason is there all the same. The
// handle, if any, is closed at once.
bool KeyPresent(const char* pszKeyPath);

// True when a value of an open key reads as text (as ReadMachineValue reads
// it) and matches e: several tests of one key in one open.
bool KeyValueMatches(HKEY hKey, const char* pszValueName, const fp::ExpectedText& e);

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

// True when LookAtFile finds the product's file there: detection, the look
// for what is left of the product and the look after the removal all ask
// this one question.
bool FilePresent(const char* pszPath);

// The directories the file rows hang from, as the host gave them; NULL where
// it gave none that fits, and then no file below it can be named.
struct RowDirectories {
    const char* pszWindows;
    const char* pszSystem;
};

// Prints the path of a file row, its directory followed by its folder and
// name, into pszPath. False when the directory is missing or the path does
// not fit.
bool PrintRowPath(char pszPath[kPathBufferSize], const RowDirectories& dirs,
                  const fp::FileRow& row);
