#include "deletion_log.h"

#include "../detect/class_list.h"
#include "../detect/presence.h"
#include "../detect/row_path.h"
#include "../runtime/rt.h"
#include "../host/host.h"

const CDeletionLog::Item* CDeletionLog::Find(const char* pszRow, int nIndex) const
{
    // Rows are compared by address, not by text: a key is found again only through the same row
    // pointer.
    for (unsigned i = 0; i < m_nItems; ++i)
        if (m_aItems[i].pszRow == pszRow && m_aItems[i].nIndex == nIndex)
            return &m_aItems[i];
    return NULL;
}

bool CDeletionLog::Add(const char* pszRow, int nIndex, bool bExisted)
{
    if (Find(pszRow, nIndex) != NULL)
        return true; // each item is tried once: it keeps its first place
    if (m_nItems == kMaxItems) {
        // An item known to have been absent cannot be left over, so losing it costs nothing.
        if (bExisted)
            ++m_nUnrecorded;
        return false;
    }
    Item& item = m_aItems[m_nItems++];
    item.pszRow = pszRow;
    item.nIndex = static_cast<short>(nIndex);
    item.bExisted = bExisted;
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

void CDeletionLog::NoteFile(const char* pszPath)
{
    if (FileSlot(pszPath) != kMaxFiles)
        return;
    // A file is always looked at again: a failed deletion does not tell
    // whether it was there.
    if (m_nFiles == kMaxFiles || !RtCopyString(m_aszFiles[m_nFiles], kPathBufferSize, pszPath)) {
        ++m_nUnrecorded;
        return;
    }
    // The slot is taken only once its item is in; otherwise the next path overwrites it, and Add
    // has already counted the loss.
    if (Add(NULL, static_cast<int>(m_nFiles), true))
        ++m_nFiles;
}

void CDeletionLog::NoteKey(const char* pszRow, int nInstance, LONG rc)
{
    // Success counts as existed too, so a key reported deleted is still looked at again.
    Add(pszRow, nInstance, rc != ERROR_FILE_NOT_FOUND);
}

bool CDeletionLog::PathOf(const Item& item, char pszPath[kPathBufferSize]) const
{
    if (item.pszRow == NULL)
        return RtCopyString(pszPath, kPathBufferSize, m_aszFiles[item.nIndex]);
    // A negative index marks a row that is already the whole key path.
    if (item.nIndex < 0)
        return RtCopyString(pszPath, kPathBufferSize, item.pszRow);
    return PrintInstanceKey(pszPath, item.pszRow, item.nIndex);
}

bool CDeletionLog::FileTried(const char* pszPath) const
{
    return FileSlot(pszPath) != kMaxFiles;
}

bool CDeletionLog::KeyTried(const char* pszRow, int nInstance) const
{
    return Find(pszRow, nInstance) != NULL;
}

void CDeletionLog::LookAgain(CLeftovers& left) const
{
    for (unsigned i = 0; i < m_nUnrecorded; ++i)
        left.AddUnnamed();
    // Each device class is listed once after the deletions, and only an
    // instance still listed there is opened: after a removal that went well
    // a class costs one listing, not one open for every instance it held.
    struct Listed {
        const char* pszRow;
        CInstanceSet instances;
    } classes[kClasses];
    unsigned nClasses = 0;
    for (unsigned i = 0; i < m_nItems; ++i) {
        const Item& item = m_aItems[i];
        char szPath[kPathBufferSize];
        if (!item.bExisted || !PathOf(item, szPath))
            continue;
        if (item.pszRow == NULL) {
            if (FilePresent(szPath))
                left.AddFile(szPath);
            continue;
        }
        if (item.nIndex >= 0) {
            unsigned c = 0;
            while (c < nClasses && classes[c].pszRow != item.pszRow)
                ++c;
            if (c == nClasses && nClasses < kClasses) {
                classes[c].pszRow = item.pszRow;
                ListClassInstances(item.pszRow, classes[c].instances);
                ++nClasses;
            }
            if (c < nClasses && !classes[c].instances.Has(item.nIndex))
                continue;
        }
        if (KeyPresent(szPath))
            left.AddKey(szPath);
    }
}
