// What a removal found still there when it looked again, as the outcome box
// names it: the first few items in the order they were tried, and how many
// there are in all.
#pragma once

#include "../host/host.h"

class CLeftovers
{
public:
    // The box names this many; the rest are counted, so that it stays
    // within the screen.
    static const unsigned kNamed = 8;

    CLeftovers() : m_nCount(0), m_nNamed(0) {}

    // A file by its full path, or a key by its path below
    // HKEY_LOCAL_MACHINE (both from the program's own path buffers).
    void AddFile(const char* pszPath) { Add(pszPath, false); }
    void AddKey(const char* pszPath) { Add(pszPath, true); }
    // Something left that cannot be named.
    void AddUnnamed() { ++m_nCount; }

    unsigned Count() const { return m_nCount; }
    unsigned NamedCount() const { return m_nNamed; }
    // The ith named item (i < NamedCount()); *pbKey tells a key from a file.
    const char* Named(unsigned i, bool* pbKey) const
    {
        *pbKey = m_aNamed[i].bKey;
        return m_aNamed[i].szPath;
    }

private:
    void Add(const char* pszPath, bool bKey);

    struct Item {
        char szPath[kPathBufferSize];
        bool bKey;
    };
    Item m_aNamed[kNamed];
    unsigned m_nCount; // every item, named or not
    unsigned m_nNamed; // the slots of m_aNamed written, from 0 on
};
