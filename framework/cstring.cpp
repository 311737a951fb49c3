/*
 * Replaces text by freeing the old copy first, so psz must not point into it.
 */
#include "cstring.h"

#include "rt.h"

bool CString::Assign(const char* psz)
{
    Empty();
    size_t n = RtStrLen(psz) + 1;
    char* p = static_cast<char*>(RtAlloc(n));
    if (p == NULL)
        return false;
    RtCopy(p, psz, n);
    m_pszData = p;
    return true;
}

void CString::Empty()
{
    RtFree(m_pszData);
    m_pszData = NULL;
}
