#include "deletion.h"

#include "../host/host.h"

bool DeleteNamedFile(const char* pszPath)
{
    DWORD dwAttributes;
    bool bCleared = false;
    if (HostGetFileAttributes(pszPath, &dwAttributes) == ERROR_SUCCESS &&
        (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        // FILE_ATTRIBUTE_NORMAL stands for "no attributes" and is valid
        // only alone.
        DWORD dwOthers = dwAttributes & ~FILE_ATTRIBUTE_READONLY;
        bCleared = HostSetFileAttributes(pszPath, dwOthers != 0 ? dwOthers : FILE_ATTRIBUTE_NORMAL);
    }
    if (HostDeleteFile(pszPath))
        return true;
    if (bCleared)
        HostSetFileAttributes(pszPath, dwAttributes);
    return false;
}

bool FileRemains(const char* pszPath)
{
    DWORD dwAttributes;
    LONG rc = HostGetFileAttributes(pszPath, &dwAttributes);
    return rc != ERROR_FILE_NOT_FOUND && rc != ERROR_PATH_NOT_FOUND;
}
