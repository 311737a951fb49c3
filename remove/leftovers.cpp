#include "leftovers.h"

#include "../runtime/rt.h"

void CLeftovers::Add(const char* pszPath, bool bKey)
{
    // An unnamed item counted before does not take a slot: the slots are
    // the named items alone.
    if (m_nNamed < kNamed) {
        Item& item = m_aNamed[m_nNamed++];
        item.bKey = bKey;
        RtCopyString(item.szPath, sizeof(item.szPath), pszPath);
    }
    ++m_nCount;
}
