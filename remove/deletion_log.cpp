#include "deletion_log.h"

#include "../detect/probe.h"
#include "../framework/rt.h"
#include "../host/host.h"

CDeletionLog::Item* CDeletionLog::Find(const char* pszRow, int nIndex)
{
    for (unsigned i = 0; i < m_nItems; ++i)
        if (m_aItems[i].pszRow == pszRow && m_aItems[i].nIndex == nIndex)
            return &m_aItems[i];
    return NULL;
}

bool CDeletionLog::Add(const char* pszRow, int nIndex, bool bExisted)
{
    Item* pItem = Find(pszRow, nIndex);
    if (pItem != NULL) {
        // Tried again by the second flavour: it keeps its first place, and
        // it was there if either deletion found it.
        pItem->bExisted = pItem->bExisted || bExisted;
        return true;
    }
    if (m_nItems == kMaxItems) {
        if (bExisted)
            ++m_nUnrecorded;
        return false;
    }
    Item& item = m_aItems[m_nItems++];
    item.pszRow = pszRow;
    item.nIndex = static_cast<short>(nIndex);
    item.bExisted = bExisted;
    item.bLeft = false;
    return true;
}

void CDeletionLog::NoteFile(const char* pszPath)
{
    // Both flavours build a path from the same directory and row; file
    // names are not case-sensitive all the same.
    for (unsigned i = 0; i < m_nFiles; ++i)
        if (RtStrNICmp(m_aszFiles[i], pszPath, kPathBufferSize) == 0)
            return;
    // A file is always looked at again: a failed deletion does not tell
    // whether it was there.
    if (m_nFiles == kMaxFiles || !RtCopyString(m_aszFiles[m_nFiles], kPathBufferSize, pszPath)) {
        ++m_nUnrecorded;
        return;
    }
    if (Add(NULL, static_cast<int>(m_nFiles), true))
        ++m_nFiles;
}

void CDeletionLog::NoteKey(const char* pszRow, int nInstance, LONG rc)
{
    Add(pszRow, nInstance, rc != ERROR_FILE_NOT_FOUND);
}

bool CDeletionLog::PathOf(const Item& item, char pszPath[kPathBufferSize]) const
{
    if (item.pszRow == NULL)
        return RtCopyString(pszPath, kPathBufferSize, m_aszFiles[item.nIndex]);
    if (item.nIndex < 0)
        return RtCopyString(pszPath, kPathBufferSize, item.pszRow);
    return PrintInstanceKey(pszPath, item.pszRow, item.nIndex);
}

unsigned CDeletionLog::LookAgain()
{
    m_nLeft = m_nUnrecorded;
    for (unsigned i = 0; i < m_nItems; ++i) {
        Item& item = m_aItems[i];
        char szPath[kPathBufferSize];
        item.bLeft = false;
        if (!item.bExisted || !PathOf(item, szPath))
            continue;
        if (item.pszRow == NULL) {
            item.bLeft = HostFileExists(szPath);
        } else {
            // A key that cannot be opened for another reason than its
            // absence is still there.
            HKEY hKey;
            LONG rc = HostRegOpenKey(szPath, &hKey);
            if (rc == ERROR_SUCCESS)
                HostRegCloseKey(hKey);
            item.bLeft = rc != ERROR_FILE_NOT_FOUND;
        }
        if (item.bLeft)
            ++m_nLeft;
    }
    return m_nLeft;
}

bool CDeletionLog::GetLeft(unsigned nth, char pszPath[kPathBufferSize], bool* pbKey) const
{
    for (unsigned i = 0; i < m_nItems; ++i) {
        const Item& item = m_aItems[i];
        if (!item.bLeft)
            continue;
        if (nth-- == 0) {
            *pbKey = item.pszRow != NULL;
            return PathOf(item, pszPath);
        }
    }
    return false;
}
