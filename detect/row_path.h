// Naming the keys and files of the catalogue: the numbered instance keys of
// a device class, and a file row below the directory it hangs from.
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
