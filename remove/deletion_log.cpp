#include "deletion_log.h"

#include "../detect/probe.h"
#include "../framework/rt.h"
#include "../host/host.h"
#include "deletion.h"

const CDeletionLog::Item* CDeletionLog::Find(const char* pszRow, int nIndex) const
{
    for (unsigned i = 0; i < m_nItems; ++i)
        if (m_aItems[i].pszRow == pszRow && m_aItems[i].nIndex == nIndex)
            return &m_aItems[i];
    return NULL;
}

bool CDeletionLog::Add(const char* pszRow, int nIndex, bool bExisted, bool bDone)
{
    Item* pItem = const_cast<Item*>(Find(pszRow, nIndex));
    if (pItem != NULL) {
        // Tried again by the second sequence: it keeps its first place, it
        // was there if either deletion found it, and done if either did it.
        pItem->bExisted = pItem->bExisted || bExisted;
        pItem->bDone = pItem->bDone || bDone;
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
    item.bDone = bDone;
    return true;
}

unsigned CDeletionLog::FileSlot(const char* pszPath) const
{
    // Both sequences build a path from the same directory and row; file
    // names are not case-sensitive all the same.
    for (unsigned i = 0; i < m_nFiles; ++i)
        if (RtStrNICmp(m_aszFiles[i], pszPath, kPathBufferSize) == 0)
            return i;
    return kMaxFiles;
}

void CDeletionLog::NoteFile(const char* pszPath, bool bDeleted)
{
    unsigned nSlot = FileSlot(pszPath);
    if (nSlot == kMaxFiles) {
        if (m_nFiles == kMaxFiles ||
            !RtCopyString(m_aszFiles[m_nFiles], kPathBufferSize, pszPath)) {
            ++m_nUnrecorded;
            return;
        }
        nSlot = m_nFiles;
    }
    // A file is always looked at again: a failed deletion does not tell
    // whether it was there.
    if (Add(NULL, static_cast<int>(nSlot), true, bDeleted) && nSlot == m_nFiles)
        ++m_nFiles;
}

void CDeletionLog::NoteKey(const char* pszRow, int nInstance, LONG rc)
{
    Add(pszRow, nInstance, rc != ERROR_FILE_NOT_FOUND,
        rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND);
}

bool CDeletionLog::PathOf(const Item& item, char pszPath[kPathBufferSize]) const
{
    if (item.pszRow == NULL)
        return RtCopyString(pszPath, kPathBufferSize, m_aszFiles[item.nIndex]);
    if (item.nIndex < 0)
        return RtCopyString(pszPath, kPathBufferSize, item.pszRow);
    return PrintInstanceKey(pszPath, item.pszRow, item.nIndex);
}

bool CDeletionLog::FileDone(const char* pszPath) const
{
    unsigned nSlot = FileSlot(pszPath);
    const Item* pItem = nSlot < kMaxFiles ? Find(NULL, static_cast<int>(nSlot)) : NULL;
    return pItem != NULL && pItem->bDone;
}

bool CDeletionLog::KeyDone(const char* pszRow, int nInstance) const
{
    const Item* pItem = Find(pszRow, nInstance);
    return pItem != NULL && pItem->bDone;
}

void CDeletionLog::LookAgain(CLeftovers& left) const
{
    for (unsigned i = 0; i < m_nUnrecorded; ++i)
        left.AddUnnamed();
    for (unsigned i = 0; i < m_nItems; ++i) {
        const Item& item = m_aItems[i];
        char szPath[kPathBufferSize];
        if (!item.bExisted || !PathOf(item, szPath))
            continue;
        if (item.pszRow == NULL) {
            if (FileRemains(szPath))
                left.AddFile(szPath);
            continue;
        }
        if (KeyRemains(szPath))
            left.AddKey(szPath);
    }
}
