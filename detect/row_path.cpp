/*
 * Builds paths by bounded formatting; a negative RtFormat result becomes false, and the buffer
 * must then not be used.
 */
#include "row_path.h"

#include "../runtime/rt.h"

bool PrintInstanceKey(char pszKeyPath[kPathBufferSize], const char* pszClassKeyFormat, int k)
{
    // Instance 255 prints as 0255, five of these eight bytes with the zero.
    char szInstance[8];
    return RtFormat(szInstance, sizeof(szInstance), fp::InstanceFormat, k) >= 0 &&
           RtFormat(pszKeyPath, kPathBufferSize, pszClassKeyFormat, szInstance) >= 0;
}

bool PrintFilePath(char pszPath[kPathBufferSize], const char* pszDir, const char* pszFolder,
                   const char* pszName)
{
    // Nothing is put between the parts, so pszFolder must bring the backslashes.
    return RtFormat(pszPath, kPathBufferSize, "%s%s%s", pszDir, pszFolder, pszName) >= 0;
}

bool PrintRowPath(char pszPath[kPathBufferSize], const RowDirectories& dirs, const fp::FileRow& row)
{
    const char* pszDir = row.base == fp::WINDOWS_DIR ? dirs.pszWindows : dirs.pszSystem;
    return pszDir != NULL && PrintFilePath(pszPath, pszDir, row.folder, row.name);
}
