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
    explicit CRemoval(CInstallation& installation)
        : m_installation(installation), m_bModemListed(false)
    {
    }

    CInstallation& m_installation; // what detection found, which this takes apart
    CDeletionLog m_deletions;      // what the 95/98/Me removal tried to delete
    CLeftovers m_leftovers;        // what the removal found still there afterwards
    // The modem class instances a removal sequence's scan could not open:
    // the other sequence's scan passes them by.
    CInstanceSet m_modemUnopened;
    // The modem class (K4) as listed once in the run, before anything is
    // deleted: the instances its scans open.
    CInstanceSet m_modemListed;
    bool m_bModemListed;
    // The modem class's listed instances, listed at the first call.
    const CInstanceSet& ModemInstancesListed();

    // --- Before anything is deleted (removal.cpp): whether the product is
    // there, on each line of Windows, given the first detection's verdict.
    // On 95/98/Me: what detection found (any verdict but 0, or a class
    // instance of the product), or any of its own files and keys
    // (fp::kOwnRows), or the shared VxD stack when no sibling needs it, or a
    // modem class instance of the product.
    bool ProductRemainsOnWin9x(DetectionVerdict v);
    // On 2000/XP: the first pass listed a file.
    static bool ProductRemainsOnNt5(DetectionVerdict v);
    // The census of adapters that share the VxD stack: true when a sibling
    // of the product has an instance in the USB class.
    bool HasSiblingAdapters();

    // --- Windows 95/98/Me (removal_win9x.cpp). Every deletion is noted in
    // m_deletions; nothing is reported from here.
    // Both removal sequences, the flavour detection saw first.
    void RemoveOnWin9x();
    void RemoveWdmFlavour(const char* pszWindowsDir);
    void RemoveVxdFlavour(const char* pszWindowsDir);
    // Looks at each file and key the removal tried again; what is still
    // there goes to m_leftovers.
    void LookAgainOnWin9x() { m_deletions.LookAgain(m_leftovers); }

    // --- Windows 2000/XP (removal_nt5.cpp), in passes. One detection pass
    // (CInstallation::DetectOnNt5) on an emptied removal list: the dialog's
    // detection is the first.
    DetectionVerdict DetectPassOnNt5();
    // Deletes the files the last pass listed, and every listed file still
    // there after its pass goes to m_leftovers; then the next pass, while
    // the last one filled every slot.
    void RemoveOnNt5();

private:
    CRemoval(const CRemoval&);
    CRemoval& operator=(const CRemoval&);
};
