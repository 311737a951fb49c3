// What one run deletes: on Windows 95/98/Me each flavour of the installation
// that detection saw, after the census of sibling adapters, with a log of
// every file and key it tried; on Windows 2000/XP the files of the removal
// list. It takes apart what detection found, and knows no window.
#pragma once

#include "../detect/installation.h"
#include "deletion_log.h"
#include "leftovers.h"

class CRemoval
{
public:
    explicit CRemoval(CInstallation& installation) : m_installation(installation) {}

    CInstallation& m_installation; // what detection found, which this takes apart
    CDeletionLog m_deletions;      // what the 95/98/Me removal tried to delete
    CLeftovers m_leftovers;        // what the removal found still there afterwards

    // --- The census of adapters that share the VxD stack (removal.cpp): true
    // when a sibling of the product has an instance in the USB class.
    bool HasSiblingAdapters();

    // --- Windows 95/98/Me (removal_win9x.cpp). Every deletion is noted in
    // m_deletions; nothing is reported from here.
    // True when anything of the product is on the machine, given detection's
    // verdict: what detection found (any verdict but 0, or a class instance
    // of the product), or any of its own INF files or enumerator keys, or the
    // shared VxD stack when no sibling needs it, or a modem class instance of
    // the product.
    bool ProductRemainsOnWin9x(DetectionVerdict v);
    // Both removal sequences, the flavour detection saw first.
    void RemoveOnWin9x();
    void RemoveWdmFlavour(const char* pszWindowsDir);
    void RemoveVxdFlavour(const char* pszWindowsDir);
    // Looks at each file and key the removal tried again; what is still
    // there goes to m_leftovers.
    void LookAgainOnWin9x() { m_deletions.LookAgain(m_leftovers); }

    // --- Windows 2000/XP (removal_nt5.cpp): deletes the files of the removal
    // list, in passes while a detection pass fills every slot; every listed
    // file still there after its pass goes to m_leftovers.
    void RemoveOnNt5();

private:
    CRemoval(const CRemoval&);
    CRemoval& operator=(const CRemoval&);
};
