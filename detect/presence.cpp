#include "presence.h"

#include "../host/host.h"

bool KeyPresent(const char* pszKeyPath)
{
    HKEY hKey;
    LONG rc = HostRegOpenKey(pszKeyPath, &hKey);
    if (rc == ERROR_SUCCESS)
        HostRegCloseKey(hKey);
    return rc != ERROR_FILE_NOT_FOUND;
}

FileLook LookAtFile(const char* pszPath, DWORD* pdwAttributes)
{
    LONG rc = HostGetFileAttributes(pszPath, pdwAttributes);
    if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND)
        return FILE_GONE;
    return rc == ERROR_SUCCESS && (*pdwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FILE_FOLDER
                                                                                   : FILE_THERE;
}

bool FilePresent(const char* pszPath)
{
    DWORD dwAttributes;
    return LookAtFile(pszPath, &dwAttributes) == FILE_THERE;
}
