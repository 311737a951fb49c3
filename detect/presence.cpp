/*
 * Answers whether a key, a file or any row of chosen groups exists. The row search builds each
 * path and hands it to the single tests, and files go through one attribute lookup that tells
 * folders apart.
 */
#include "presence.h"

#include "../host/handles.h"

bool KeyPresent(const char* pszKeyPath)
{
    return CKey(pszKeyPath).Result() != ERROR_FILE_NOT_FOUND;
}

FileLook LookAtFile(const char* pszPath, DWORD* pdwAttributes)
{
    LONG rc = HostGetFileAttributes(pszPath, pdwAttributes);
    if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND)
        return FILE_GONE;
    // The attributes are tested only after a success, so a failed lookup never passes for a
    // folder.
    return rc == ERROR_SUCCESS && (*pdwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FILE_FOLDER
                                                                                   : FILE_THERE;
}

bool FilePresent(const char* pszPath)
{
    DWORD dwAttributes;
    return LookAtFile(pszPath, &dwAttributes) == FILE_THERE;
}

bool AnyRowPresent(unsigned groups, const RowDirectories& dirs)
{
    char szPath[kPathBufferSize];
    // A file row whose path cannot be built counts as absent.
    for (unsigned i = 0; i < fp::kFileRows; ++i)
        if ((fp::FileRows[i].groups & groups) != 0 && PrintRowPath(szPath, dirs, fp::FileRows[i]) &&
            FilePresent(szPath))
            return true;
    for (unsigned i = 0; i < fp::kKeyRows; ++i)
        if ((fp::KeyRows[i].groups & groups) != 0 && KeyPresent(fp::KeyRows[i].path))
            return true;
    return false;
}
