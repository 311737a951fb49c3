// What one removal on Windows 95/98/Me tried to delete: each file and key
// once, in the order it was first tried, so that the outcome can look at
// each of them again before it says anything about the machine.
#pragma once

#include <windows.h>

#include "../detect/footprint.h"
#include "../host/host.h"
#include "leftovers.h"

class CDeletionLog
{
public:
    // Every file row (one slot each, so every file the removal can try has
    // one), and every key the removal can try: each key row and each
    // numbered instance of the USB, WDM, WDM modem and modem classes.
    static const unsigned kMaxFiles = fp::kFileRows;
    static const unsigned kClasses = 4; // the USB, WDM, WDM modem and modem classes
    static const unsigned kMaxItems =
        kMaxFiles + fp::kKeyRows + kClasses * (fp::kLastInstance - fp::kFirstInstance + 1);

    CDeletionLog() : m_nItems(0), m_nFiles(0), m_nUnrecorded(0) {}

    // A file the removal tried to delete.
    void NoteFile(const char* pszPath);
    // A key it tried to delete: a fixed key path with nInstance -1, or a
    // device-class key format (a K row with "%s") and the instance number.
    // rc is what the deletion returned: 2 means the key was never there.
    void NoteKey(const char* pszRow, int nInstance, LONG rc);

    // True when an earlier step tried the file or key: whatever came of it,
    // a second try in the same run would meet the same machine.
    bool FileTried(const char* pszPath) const;
    bool KeyTried(const char* pszRow, int nInstance) const;

    // Looks at each noted item again and adds what is still there to left,
    // in the order first tried. A key that was never there is not looked at.
    void LookAgain(CLeftovers& left) const;

private:
    struct Item {
        const char* pszRow; // a key path or class key format; NULL for a file
        short nIndex;       // the instance number (-1: none), or the file's slot
        bool bExisted;      // there before the deletion, as far as the run knows
    };

    const Item* Find(const char* pszRow, int nIndex) const;
    // Notes an item, or what was found of it again. False when there is no
    // room: an item that was there then counts as left.
    bool Add(const char* pszRow, int nIndex, bool bExisted);
    // The slot of a noted file, or kMaxFiles.
    unsigned FileSlot(const char* pszPath) const;
    bool PathOf(const Item& item, char pszPath[kPathBufferSize]) const;

    Item m_aItems[kMaxItems];
    char m_aszFiles[kMaxFiles][kPathBufferSize];
    unsigned m_nItems;
    unsigned m_nFiles;
    unsigned m_nUnrecorded; // tried but not noted for want of room: counted as left
};
