// Heap text, as the program keeps its list of paths. An empty string owns no
// memory; the memory comes from the host, as every block the program holds
// does.
#pragma once

#include <stddef.h>

class CString
{
public:
    CString() : m_pszData(NULL) {}
    ~CString() { Empty(); }

    // Copies psz. Returns false, leaving the string empty, when the heap
    // cannot hold it.
    bool Assign(const char* psz);
    void Empty();
    bool IsEmpty() const { return m_pszData == NULL; }
    const char* GetString() const { return m_pszData ? m_pszData : ""; }
    operator const char*() const { return GetString(); }

private:
    CString(const CString&);
    CString& operator=(const CString&);
    char* m_pszData;
};
