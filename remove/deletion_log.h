// What one removal on Windows 95/98/Me tried to delete: each file and key
// once, in the order it was first tried, so that the outcome can look at
// each of them again before it says anything about the machine.
#pragma once

#include <windows.h>

#include "../detect/footprint.h"
#include "../host/host.h"

class CDeletionLog
{
public:
    // Every F row, and every key the removal can try: K6 to K9 and each
    // numbered instance of the USB, WDM, WDM modem and modem classes.
    static const unsigned kMaxFiles = fp::kFileRows;
    static const unsigned kMaxItems =
        kMaxFiles + 4 + 4 * (fp::kLastInstance - fp::kFirstInstance + 1);

    CDeletionLog() : m_nItems(0), m_nFiles(0), m_nUnrecorded(0), m_nLeft(0) {}

    // A file the removal tried to delete.
    void NoteFile(const char* pszPath);
    // A key it tried to delete: a fixed key path with nInstance -1, or a
    // device-class key format (a K row with "%s") and the instance number.
    // rc is what the deletion returned: 2 means the key was never there.
    void NoteKey(const char* pszRow, int nInstance, LONG rc);

    // Looks at each noted item again and returns how many are still there.
    // A key that was never there is not looked at.
    unsigned LookAgain();
    // The number LookAgain found.
    unsigned LeftCount() const { return m_nLeft; }
    // The nth item that LookAgain found left (0 is the first tried), as the
    // user reads it: a file's full path, or a key's path below
    // HKEY_LOCAL_MACHINE with *pbKey set. False when there is no such item
    // to name.
    bool GetLeft(unsigned nth, char pszPath[kPathBufferSize], bool* pbKey) const;

private:
    struct Item {
        const char* pszRow; // a key path or class key format; NULL for a file
        short nIndex;       // the instance number (-1: none), or the file's slot
        bool bExisted;      // there before the deletion, as far as the run knows
        bool bLeft;         // found again by LookAgain
    };

    Item* Find(const char* pszRow, int nIndex);
    // Notes an item, or what was found of it again. False when there is no
    // room: an item that was there then counts as left.
    bool Add(const char* pszRow, int nIndex, bool bExisted);
    bool PathOf(const Item& item, char pszPath[kPathBufferSize]) const;

    Item m_aItems[kMaxItems];
    char m_aszFiles[kMaxFiles][kPathBufferSize];
    unsigned m_nItems;
    unsigned m_nFiles;
    unsigned m_nUnrecorded; // tried but not noted for want of room: counted as left
    unsigned m_nLeft;
};
