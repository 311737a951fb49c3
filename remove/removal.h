// What one run deletes: on Windows 95/98/Me each flavour of the installation
// that detection saw, after the census of sibling adapters, with a log of
// every file and key it tried; on Windows 2000/XP the files of the removal
// list. It builds on what detection found, and knows no window.
#pragma once

#include "../detect/installation.h"
#include "deletion_log.h"

class CRemoval : public CInstallation
{
public:
    CDeletionLog m_deletions; // what the 95/98/Me removal tried to delete

    // --- The census of adapters that share the VxD stack (census.cpp): true
    // when a sibling of the product has an instance in the USB class.
    bool HasSiblingAdapters();

    // --- Windows 95/98/Me (remove_win9x.cpp). Every deletion is noted in
    // m_deletions; nothing is reported from here.
    void RemoveOnWin9x();
    void RemoveWdmFlavour(const char* pszWindowsDir);
    void RemoveVxdFlavour(const char* pszWindowsDir);
    // Deletes K6 with its subtree, as the removal does, and notes it;
    // HostRegDeleteTree's result.
    LONG RemoveUsbEnum();

    // --- Windows 2000/XP (remove_nt5.cpp): deletes the files of the removal
    // list, and, while a detection pass fills every slot, detects and
    // deletes again. True when a listed file of any pass is still there.
    bool RemoveOnNt5();
};
