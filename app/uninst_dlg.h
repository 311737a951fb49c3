// The confirmation dialog. It owns the run: the installation that detection
// finds and removal takes apart (remove/removal.h) lives in m_run for as long
// as the dialog does, and "はい" (OnOK, flow.cpp) drives it.
#pragma once

#include "../framework/framework.h"
#include "../remove/removal.h"
#include "../res/resource.h"
#include "os_kind.h"

class CUninstallDlg : public CDialog
{
public:
    enum { IDD = IDD_UNINSTALL_DIALOG };

    explicit CUninstallDlg(CWnd* pParent = NULL);

    HICON m_hIcon;    // icon group 128: caption, task bar, minimised window
    OsKind m_nOsKind; // fixed by OnInitDialog
    CRemoval m_run;   // detection's findings and removal's log, for this run

    // --- Framework overrides (uninst_dlg.cpp, flow.cpp).
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // --- The "はい" flow (flow.cpp).
    DetectionVerdict DetectInstallation();
    static bool IsInstalledVerdict(DetectionVerdict v);
    void ShowOutcome();
    // M5 with the items the run's deletion log found left, into pszText (cb
    // bytes). False when it does not fit.
    bool FormatLeftovers(char* pszText, unsigned cb) const;

protected:
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()
};
