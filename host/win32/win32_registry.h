// The registry as the tree walk of reg_tree.h uses it, through Win32's ANSI
// calls: the product's (host_win32.cpp), and the bench's, which times the
// walk against the real registry.
#pragma once

#include <windows.h>

namespace regtree
{

struct Win32Registry {
    LONG Open(HKEY hParent, const char* path, HKEY* phKey)
    {
        return RegOpenKeyExA(hParent, path, 0, KEY_ENUMERATE_SUB_KEYS, phKey);
    }
    LONG Enum(HKEY hKey, DWORD index, char* name, DWORD* pcch)
    {
        return RegEnumKeyExA(hKey, index, name, pcch, NULL, NULL, NULL, NULL);
    }
    LONG Delete(HKEY hParent, const char* path) { return RegDeleteKeyA(hParent, path); }
    void Close(HKEY hKey) { RegCloseKey(hKey); }
};

} // namespace regtree
