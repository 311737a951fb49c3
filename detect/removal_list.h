// The files to delete on Windows 2000/XP, in the order detection lists them:
// 260 slots of heap text, filled from slot 0 on.
#pragma once

#include "../runtime/cstring.h"

class CRemovalList
{
public:
    static const unsigned kSlots = 260;

    CRemovalList() : m_nRemoveCount(0), m_nUnlisted(0) {}

    // Appends pszFirst and, when given, pszSecond: both or neither, so that
    // an OEM INF never goes without its precompiled file, and never past the
    // last slot. False when they do not go in (no room, or no memory); one
    // the heap could not hold is counted as unlisted.
    bool Append(const char* pszFirst, const char* pszSecond = NULL);
    // Empties every slot and the count of the unlisted.
    void Clear();
    unsigned Count() const { return m_nRemoveCount; }
    // Files found to delete that the heap could not hold a path for: they
    // stay, and the outcome must not say otherwise.
    unsigned Unlisted() const { return m_nUnlisted; }
    // True when n more paths fit.
    bool HasRoom(unsigned n) const { return m_nRemoveCount + n <= kSlots; }
    // Slot i, i < Count().
    const char* Item(unsigned i) const { return m_astrRemove[i]; }

private:
    CRemovalList(const CRemovalList&);
    CRemovalList& operator=(const CRemovalList&);

    CString m_astrRemove[kSlots];
    unsigned int m_nRemoveCount; // filled slots, from slot 0 on
    unsigned int m_nUnlisted;    // found, but no memory for its path
};
