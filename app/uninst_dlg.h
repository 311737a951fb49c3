// The confirmation dialog. It owns the run: the plan that detection builds
// (detect/plan.h) lives as long as the dialog does; "はい" (OnOK,
// uninst_dlg_flow.cpp) has the removal (remove/removal.h) carry it out and
// tells the outcome.
#pragma once

#include "../framework/framework.h"
#include "../remove/removal.h"
#include "../res/resource.h"
#include "messages.h"
#include "os_kind.h"

class CUninstallDlg : public CDialog
{
public:
    enum { IDD = IDD_UNINSTALL_DIALOG };

    explicit CUninstallDlg(CWnd* pParent = NULL);

    HICON m_hIcon;             // icon group 128: caption, task bar, minimised window
    OsKind m_nOsKind;          // fixed by OnInitDialog
    TextTable m_texts;         // the run's language, from the ANSI code page at construction
    const TextTable* m_pTexts; // &m_texts
    CRemovalPlan m_plan;       // what detection finds in this run, and what goes
    bool m_bWorking;           // "はい" has started the work: a second IDOK does nothing

    // --- Framework overrides (uninst_dlg.cpp, uninst_dlg_flow.cpp).
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // --- The "はい" flow (uninst_dlg_flow.cpp). The work ends in one
    // Outcome, which ShowOutcome tells the user; a run without the dialog
    // can map the same value to its own answer.
    enum Outcome {
        OUTCOME_NOT_SERVED,      // a Windows the program does not serve: nothing done
        OUTCOME_NOT_INSTALLED,   // nothing of the product there (M3)
        OUTCOME_REMOVED,         // 2000/XP: every file gone (M1)
        OUTCOME_REMOVED_RESTART, // 95/98/Me: everything gone, a restart needed (M2)
        OUTCOME_LEFT_NT5,        // 2000/XP: some of it stays (M4)
        OUTCOME_LEFT_WIN9X,      // 95/98/Me: some of it stays (M5)
    };
    static bool IsInstalledVerdict(DetectionVerdict v);
    // Detects for the host's kind (DetectOnWin9x, DetectOnNt5), and when the
    // product is there removes it; what is left goes to removal.
    Outcome Uninstall(CRemoval& removal);
    // The box of the outcome, and on 95/98/Me the restart it offers. dwPressed
    // is the moment of the press (HostBeginWork), which each box is handed.
    void ShowOutcome(Outcome outcome, const CLeftovers& left, DWORD dwPressed);
    // The seam a run without the dialog takes over: a box shown and the
    // button pressed, and the restart asked for.
    int AskUser(const char* pszText, UINT uStyle, BoxPlace place, DWORD dwPressed);
    void RequestRestart();
    // The text that names what the removal left (M4, M5): pszFirst, the
    // items of left, the count of the rest, pszLast, laid out as TextTable
    // says, into pszText (cb bytes). False when it does not fit.
    bool FormatLeftovers(char* pszText, unsigned cb, const CLeftovers& left, const char* pszFirst,
                         const char* pszLast) const;

protected:
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()

private:
    // The dialog and its texts in one language, asked for once.
    CUninstallDlg(const Language& language, CWnd* pParent);
};
