// The removal plan: what one run finds of the product on the machine and
// what the removal is to delete, in the order it deletes it. Detection
// builds it, once per line of Windows, and decides every "this is the
// product's" there; removal (remove/) carries it out and asks it nothing
// but its items; the dialog owns one for as long as it runs. It knows no
// window.
//
// On Windows 95/98/Me (plan_win9x.cpp) the plan is a list of items: the
// product's file and key rows and the class instances found naming it,
// each tagged with its row and the group that takes it, the sequence of the
// flavour seen first, then the other; with the verdict, the flavours, the
// sibling verdict and whether anything of the product is there.
//
// On Windows 2000/XP (plan_nt5.cpp) the plan is the removal list, given in
// pages: each matching OEM copy takes two of its 260 slots, so a machine
// with more copies than fit is planned in several, each going on where the
// last one stopped.
#pragma once

#include <windows.h>

#include "../host/host.h"
#include "footprint.h"
#include "instance_set.h"
#include "removal_list.h"
#include "verdict.h"

class CRemovalPlan
{
public:
    // One thing to delete: a file row, a key row, or an instance of a device
    // class (ClassRows), with the group whose sequence deletes it.
    enum ItemKind { ITEM_FILE, ITEM_KEY, ITEM_INSTANCE };
    struct Item {
        unsigned char kind;     // an ItemKind
        unsigned char row;      // FileRowIndex, KeyRowIndex or ClassRowIndex
        unsigned char group;    // the RowGroup bit of the sequence that takes it
        unsigned char instance; // the instance number of an ITEM_INSTANCE
    };
    // Every file and key row once, and every instance of every class.
    static const unsigned kMaxItems = fp::kFileRows + fp::kKeyRows +
                                      fp::kClassRows * (fp::kLastInstance - fp::kFirstInstance + 1);

    CRemovalPlan();

    // --- Windows 95/98/Me (plan_win9x.cpp). Reads the machine once: the
    // USB, WDM and WDM modem classes and the INF files for the verdict, the
    // modem class, and the product's rows when nothing else shows it is
    // there. Builds the items afresh.
    DetectionVerdict DetectOnWin9x();
    // Whether anything of the product is there: any verdict but 0, a class
    // instance of it, any of its own files and keys (fp::kOwnRows), or the
    // shared VxD stack while no sibling needs it. Not only an installation:
    // an INF file left behind sets the adapter up again when it is plugged
    // in, and a second run after a partial removal finishes it.
    bool IsProductThere() const { return m_bProductThere; }
    bool IsWdmInstall() const { return m_bWdmInstall; }
    bool IsVxdInstall() const { return m_bVxdInstall; }
    // The census of adapters that share the VxD stack: a sibling of the
    // product has an instance in the USB class. The shared rows are then
    // not in the plan.
    bool HasSiblingAdapters() const;
    unsigned ItemCount() const { return m_nItems; }
    const Item& ItemAt(unsigned i) const { return m_aItems[i]; }
    // The key or file the item names, into pszPath (every item names one:
    // one whose path does not fit is not in the plan).
    bool PrintItemPath(const Item& item, char pszPath[kPathBufferSize]) const;

    // --- Windows 2000/XP (plan_nt5.cpp). The first page: the OEM copies
    // from the first number on, until the list is full or the numbers end;
    // the page after the last number also lists the product's own INF files.
    // VERDICT_FOUND when it found anything (also a file it could not list
    // for want of memory).
    DetectionVerdict DetectOnNt5();
    // The next page, on an emptied list, from the number after the last one
    // listed. False, and the list left as it is, once the last page was given.
    bool NextPageOnNt5();
    // The files the current page lists, in slot order.
    const CRemovalList& Page() const { return m_removalList; }
    bool ContainsProductName(const BYTE* pData, DWORD cb);

private:
    CRemovalPlan(const CRemovalPlan&);
    CRemovalPlan& operator=(const CRemovalPlan&);

    // --- 95/98/Me, in the order DetectOnWin9x runs them.
    DetectionVerdict ScanClassesAndInfs();
    void FindModems();
    void AddItem(unsigned char kind, unsigned char row, unsigned char group, int k);
    void AddRows(unsigned groups, unsigned char group);
    void AddInstances(int nClass, const CInstanceSet& found, unsigned char group);
    void AddSequence(unsigned char group);
    // --- 2000/XP: one page from m_nNextOem on.
    DetectionVerdict PlanPageOnNt5();

    Item m_aItems[kMaxItems];
    unsigned m_nItems;
    // The directories the file rows hang from, "" where the host gave none.
    char m_szWindows[kPathBufferSize];
    char m_szSystem[kPathBufferSize];
    bool m_bWdmInstall;   // detection saw the WDM driver
    bool m_bVxdInstall;   // detection saw the VxD stack
    bool m_bProductThere; // see IsProductThere
    // The instances found naming the product, by class (fp::ClassRows): in
    // the USB class by DriverDesc, in the WDM and WDM modem classes by
    // MatchingDeviceId; in the modem class the VxD stack's modems and the
    // WDM driver's apart.
    CInstanceSet m_usbFound;
    CInstanceSet m_wdmFound;
    CInstanceSet m_wdmModemFound;
    CInstanceSet m_vxdModemsFound;
    CInstanceSet m_wdmModemsFound;
    // The members of the adapter family (their fp::Family bits) whose
    // DriverDesc detection read in the USB class.
    unsigned char m_nFamilySeen;

    CRemovalList m_removalList; // the current page on NT 5.x
    // The OEM number the next page starts from; past the last and the step
    // after it (the product's own INF files) once the last page was planned.
    int m_nNextOem;
};
