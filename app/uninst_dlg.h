// The confirmation dialog. It owns all state of a run, and all of the
// program's own logic is its members: the shell and the flow here in app/,
// detection in detect/, removal in remove/.
#pragma once

#include "../framework/framework.h"
#include "../res/resource.h"
#include "../detect/footprint.h"
#include "../detect/verdict.h"
#include "../remove/deletion_log.h"
#include "os_kind.h"

// Size of every path and value buffer.
const unsigned kPathBufferSize = MAX_PATH;
// Slots of the list of files to delete on Windows 2000/XP.
const unsigned kRemovalSlots = 260;

class CUninstallDlg : public CDialog
{
public:
    enum { IDD = IDD_UNINSTALL_DIALOG };

    explicit CUninstallDlg(CWnd* pParent = NULL);
    ~CUninstallDlg();

    HICON m_hIcon;                       // icon group 128: caption, task bar, minimised window
    char m_szDeviceKey[MAX_PATH];        // the last DeviceKey read by detection on 95/98/Me
    int m_nOsKind;                       // OsKind, fixed by OnInitDialog
    BOOL m_bWdmInstall;                  // set by detection when the WDM driver is installed
    BOOL m_bVxdInstall;                  // set by detection when the VxD stack is installed
    CString m_astrRemove[kRemovalSlots]; // files to delete on NT 5.x, in slot order
    unsigned int m_nRemoveCount;         // filled slots of m_astrRemove, from slot 0 on
    CDeletionLog m_deletions;            // what the 95/98/Me removal tried to delete

    // --- Framework overrides (app/uninst_dlg.cpp, app/flow.cpp).
    virtual void DoDataExchange(CDataTransfer* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // --- The "はい" flow (app/flow.cpp).
    DetectionVerdict DetectInstallation();
    static BOOL IsInstalledVerdict(DetectionVerdict v);
    void ShowOutcome();
    // M5 with the items m_deletions found left, into pszText (cb bytes).
    bool FormatLeftovers(char* pszText, unsigned cb) const;

    // --- Registry probe and class scans (detect/probe.cpp).
    // Reads a value under HKEY_LOCAL_MACHINE into pszValue (260 bytes) as text
    // terminated after the bytes stored. Returns 1 when read; otherwise 0 with
    // pszDefault in the buffer.
    int ReadMachineValue(const char* pszKeyPath, const char* pszValueName, char* pszValue,
                         const char* pszDefault);
    // Prints the key of instance k of a device class (a K row with "%s") into
    // pszKeyPath (260 bytes) and probes a value of it into pszValue. Returns
    // ReadMachineValue's result; 0 when the path does not fit. Every class
    // scan (detection, census, removal) visits k = 0..255 through this, by
    // number rather than by enumeration, so gaps and deletions do not
    // disturb it.
    int ProbeClassInstance(const char* pszClassKeyFormat, int k, const char* pszValueName,
                           char* pszKeyPath, char* pszValue);
    // TRUE when that value was read and matches e; the instance's key path is
    // left in pszKeyPath (260 bytes).
    BOOL InstanceMatches(const char* pszClassKeyFormat, int k, const char* pszValueName,
                         const fp::ExpectedText& e, char* pszKeyPath);

    // --- Detection (detect/detect_win9x.cpp, detect/detect_nt5.cpp).
    DetectionVerdict DetectOnWin9x();
    DetectionVerdict DetectOnNt5();
    BOOL ContainsProductName(const BYTE* pData, DWORD cb);

    // --- Removal (remove/). On Windows 95/98/Me each flavour that detection
    // saw, WDM first; every deletion is noted in m_deletions.
    BOOL HasSiblingAdapters();
    void RemoveOnWin9x();
    void RemoveWdmFlavour(const char* pszWindowsDir);
    void RemoveVxdFlavour(const char* pszWindowsDir);
    // Deletes K6 with its subtree, as the removal does, and notes it.
    LONG RemoveUsbEnum();
    // On Windows 2000/XP: deletes the files of the removal list, and, while
    // a detection pass fills every slot, detects and deletes again. TRUE
    // when a listed file of any pass is still there afterwards.
    BOOL RemoveOnNt5();

protected:
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()
};
