/*
 * Keeps a copy of a text in a host heap block sized to it and its zero, one block at most.
 */
#include "cstring.h"

#include "../host/host.h"
#include "rt.h"

bool CString::Assign(const char* psz)
{
    Empty();
    size_t n = RtStrLen(psz) + 1;
    char* p = static_cast<char*>(HostAlloc(static_cast<DWORD>(n)));
    if (p == NULL)
        return false;
    RtCopy(p, psz, n);
    m_pszData = p;
    return true;
}

void CString::Empty()
{
    HostFree(m_pszData);
    m_pszData = NULL;
}
