#include "leftovers.h"

#include "../framework/rt.h"

void CLeftovers::Add(const char* pszPath, bool bKey)
{
    if (m_nCount < kNamed) {
        Item& item = m_aNamed[m_nCount];
        item.bKey = bKey;
        RtCopyString(item.szPath, sizeof(item.szPath), pszPath);
    }
    ++m_nCount;
}
