// The confirmation dialog. It owns the run: the installation that detection
// finds (detect/installation.h) and the removal that takes it apart
// (remove/removal.h) live as long as the dialog does, and "はい" (OnOK,
// uninst_dlg_flow.cpp) drives them.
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

    HICON m_hIcon;                // icon group 128: caption, task bar, minimised window
    OsKind m_nOsKind;             // fixed by OnInitDialog
    TextTable m_texts;            // the run's language, from the ANSI code page at construction
    const TextTable* m_pTexts;    // &m_texts
    CInstallation m_installation; // what detection finds in this run
    CRemoval m_removal;           // takes it apart, and keeps what it tried and left
    bool m_bWorking;              // "はい" has started the work: a second IDOK does nothing

    // --- Framework overrides (uninst_dlg.cpp, uninst_dlg_flow.cpp).
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // --- The "はい" flow (uninst_dlg_flow.cpp): one sequence per line of Windows.
    DetectionVerdict DetectInstallation();
    static bool IsInstalledVerdict(DetectionVerdict v);
    // dwPressed is the moment of the press (HostBeginWork), which each box
    // is handed.
    void FinishOnWin9x(DetectionVerdict v, DWORD dwPressed);
    void FinishOnNt5(DetectionVerdict v, DWORD dwPressed);
    // The box that names what the removal left (M4, M5): pszFirst, the
    // items of m_removal.m_leftovers, the count of the rest, pszLast, laid
    // out as TextTable says.
    void ShowLeftovers(const char* pszFirst, const char* pszLast, DWORD dwPressed);
    // That text into pszText (cb bytes). False when it does not fit.
    bool FormatLeftovers(char* pszText, unsigned cb, const char* pszFirst,
                         const char* pszLast) const;

protected:
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()

private:
    // The dialog and its texts in one language, asked for once.
    CUninstallDlg(const Language& language, CWnd* pParent);
};
