// Naming the keys and files of the catalogue: the numbered instance keys of
// a device class, and a file below a directory.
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
