// The product's installation as one run of the program finds it: the
// flavours seen on Windows 95/98/Me, the device-key scratch, and on Windows
// 2000/XP the list of files to delete; with the two detections that fill
// them. Removal (remove/) takes it apart; the dialog owns one for as long as
// it runs. It knows no window.
#pragma once

#include <windows.h>

#include "../host/host.h"
#include "footprint.h"
#include "instance_set.h"
#include "removal_list.h"
#include "verdict.h"

// CInstallation::m_nNextOem once a detection pass on Windows 2000/XP has
// scanned past the last OEM number and looked at the product's own INF
// files (the step after the last number stands for them).
const int kOemScanDone = fp::kLastOemInf + 2;

class CInstallation
{
public:
    CInstallation()
        : m_bWdmInstall(false), m_bVxdInstall(false), m_nFamilySeen(0), m_nNextOem(fp::kFirstOemInf)
    {
        m_szDeviceKey[0] = '\0';
    }

    char m_szDeviceKey[kPathBufferSize]; // the last DeviceKey read on 95/98/Me
    bool m_bWdmInstall;                  // detection saw the WDM driver
    bool m_bVxdInstall;                  // detection saw the VxD stack
    // The instances detection found naming the product: in the USB class
    // (DriverDesc, with DeviceKey or not), the WDM and the WDM modem class
    // (MatchingDeviceId). Removal deletes these without probing again.
    CInstanceSet m_usbInstances;
    CInstanceSet m_wdmInstances;
    CInstanceSet m_wdmModemInstances;
    // The members of the adapter family (their fp::Family bits) whose
    // DriverDesc detection read in the USB class: the census of siblings.
    unsigned char m_nFamilySeen;
    CRemovalList m_removalList; // files to delete on NT 5.x, in slot order
    // The OEM number the next detection pass on NT 5.x starts from: the
    // first at the start, the one after the last listed once a pass has
    // filled the list, kOemScanDone after the last pass.
    int m_nNextOem;

    // --- Detection (installation_win9x.cpp, installation_nt5.cpp). Each reads only;
    // DetectOnWin9x sets the flags and instance sets above afresh.
    DetectionVerdict DetectOnWin9x();
    // One pass over the OEM copies from number m_nNextOem on, appending to
    // the removal list; it stops where the list is full, and moves
    // m_nNextOem on. Only the pass that gets past the last OEM number with
    // room left looks at the product's own INF files.
    DetectionVerdict DetectOnNt5();
    bool ContainsProductName(const BYTE* pData, DWORD cb);

private:
    CInstallation(const CInstallation&);
    CInstallation& operator=(const CInstallation&);
};
