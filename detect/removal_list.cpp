/*
 * Keeps the list contiguous from slot 0 by counting new paths only after every copy succeeds.
 */
#include "removal_list.h"

const unsigned CRemovalList::kSlots;

bool CRemovalList::Append(const char* pszFirst, const char* pszSecond)
{
    unsigned nPaths = pszSecond ? 2 : 1;
    if (!HasRoom(nPaths))
        return false;
    CString* pSlots = &m_astrRemove[m_nRemoveCount];
    if (!pSlots[0].Assign(pszFirst) || (pszSecond && !pSlots[1].Assign(pszSecond))) {
        // Only slot 0 can hold text here, since a failed Assign leaves its own slot empty.
        pSlots[0].Empty();
        ++m_nUnlisted;
        return false;
    }
    m_nRemoveCount += nPaths;
    return true;
}

void CRemovalList::Clear()
{
    for (unsigned i = 0; i < m_nRemoveCount; ++i)
        m_astrRemove[i].Empty();
    m_nRemoveCount = 0;
    m_nUnlisted = 0;
}
