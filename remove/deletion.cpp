/*
 * The attributes read by the first look decide whether read-only has to be cleared, and are what a
 * failed deletion puts back.
 */
#include "deletion.h"

#include "../detect/presence.h"
#include "../host/host.h"

bool DeleteNamedFile(const char* pszPath)
{
    DWORD dwAttributes;
    if (LookAtFile(pszPath, &dwAttributes) == FILE_FOLDER)
        return false;
    bool bCleared = false;
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        // FILE_ATTRIBUTE_NORMAL stands for "no attributes" and is valid
        // only alone.
        DWORD dwOthers = dwAttributes & ~FILE_ATTRIBUTE_READONLY;
        // Read-only with archive, 0x21, becomes 0x20; read-only alone leaves 0, so
        // FILE_ATTRIBUTE_NORMAL is passed instead.
        bCleared = HostSetFileAttributes(pszPath, dwOthers != 0 ? dwOthers : FILE_ATTRIBUTE_NORMAL);
    }
    if (HostDeleteFile(pszPath))
        return true;
    if (bCleared)
        HostSetFileAttributes(pszPath, dwAttributes);
    return false;
}
