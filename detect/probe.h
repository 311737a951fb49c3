// Naming the numbered instance keys of a device class.
#pragma once

// Prints the key of instance k of a device class (a K row with "%s", the
// instance printed "%04d") into pszKeyPath (260 bytes). False when it does
// not fit: the buffer then names no key.
bool PrintInstanceKey(char* pszKeyPath, const char* pszClassKeyFormat, int k);
