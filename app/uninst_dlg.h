// The confirmation dialog. It owns the run: the plan that detection builds
// (detect/plan.h) lives as long as the dialog does; "はい" (OnOK,
// uninst_dlg_flow.cpp) has the removal (remove/removal.h) carry it out and
// tells the outcome.
#pragma once

#include "../framework/framework.h"
#include "../remove/removal.h"
#include "../res/resource.h"
#include "command_line.h"
#include "messages.h"
#include "outcome.h"
#include "os_kind.h"

class CUninstallDlg : public CDialog
{
public:
    enum { IDD = IDD_UNINSTALL_DIALOG };

    // line is what the program was started with: it says whether the dialog
    // is shown at all and answers the boxes of a run without it.
    explicit CUninstallDlg(CWnd* pParent = NULL);
    explicit CUninstallDlg(const CommandLine& line, CWnd* pParent = NULL);

    HICON m_hIcon;             // icon group 128: caption, task bar, minimised window
    OsKind m_nOsKind;          // fixed by OnInitDialog
    TextTable m_texts;         // the run's language, from the ANSI code page at construction
    const TextTable* m_pTexts; // &m_texts
    CRemovalPlan m_plan;       // what detection finds in this run, and what goes
    bool m_bWorking;           // "はい" has started the work: a second IDOK does nothing

    // What the command line asks of this start: the dialog, the work of
    // "はい" with no window (its boxes answered by the switches), or the
    // usage box. Returns the process's exit code.
    ExitCode Run();

    // --- Framework overrides (uninst_dlg.cpp, uninst_dlg_flow.cpp).
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // --- The "はい" flow (uninst_dlg_flow.cpp). The work ends in one
    // Outcome, which ShowOutcome tells the user; a run without the dialog
    // can map the same value to its own answer.
    static bool IsInstalledVerdict(DetectionVerdict v);
    // Detects for the host's kind (DetectOnWin9x, DetectOnNt5), and when the
    // product is there removes it; what is left goes to removal.
    Outcome Uninstall(CRemoval& removal);
    // The box of the outcome, and on 95/98/Me the restart it offers. dwPressed
    // is the moment of the press (HostBeginWork), which each box is handed.
    void ShowOutcome(Outcome outcome, const CLeftovers& left, DWORD dwPressed);
    // The work of "はい" whether the dialog is shown or not: Uninstall, then
    // ShowOutcome; returns the outcome.
    Outcome UninstallAndTell(DWORD dwPressed);
    // A box shown and the button pressed; in a run without the dialog the
    // switches answer it, and nothing is shown. Then the restart asked for.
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
    CUninstallDlg(const Language& language, const CommandLine& line, CWnd* pParent);

    const CommandLine m_line;
};
