// KR420Null.exe: the uninstaller's dialog and outcome boxes with none of its
// work, the floor of the whole-program figure (tools/bench_program.py). The
// same dialog template, icon and message texts as KR420Uninst.exe; "はい"
// shows at once the box the benchmark's machine gets from the program, in
// the same way: on Windows 95/98/Me the dialog is taken off the screen and
// the "removed, restart?" box (OK and Cancel, a warning) comes up, on the NT
// line the "not installed" box (OK) over the dialog. Nothing is looked for
// and nothing is changed, and OK asks for no restart. "いいえ" and Escape
// close the dialog. Time from the press to the box, less this program's, is
// the uninstaller's own work.
#include <windows.h>

#include "app/messages.h"
#include "framework/resources.h"
#include "res/resource.h"

namespace
{

HICON g_hIcon;

bool OnWin9x()
{
    return (GetVersion() & 0x80000000UL) != 0;
}

// As the uninstaller places its dialog: centred on the work area.
void CentreOnWorkArea(HWND hDlg)
{
    RECT area, rc;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(hDlg, &rc);
    int x = area.left + ((area.right - area.left) - (rc.right - rc.left)) / 2;
    int y = area.top + ((area.bottom - area.top) - (rc.bottom - rc.top)) / 2;
    SetWindowPos(hDlg, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnYes(HWND hDlg)
{
    const TextTable& t = *reinterpret_cast<const TextTable*>(GetWindowLongA(hDlg, DWL_USER));
    if (OnWin9x()) {
        // The confirmation goes first, so that the box stands alone.
        ShowWindow(hDlg, SW_HIDE);
        MessageBoxA(hDlg, t.pszRemovedRestart, t.pszCaption, MB_OKCANCEL | MB_ICONWARNING);
    } else {
        MessageBoxA(hDlg, t.pszNotInstalled, t.pszCaption, MB_OK);
    }
    EndDialog(hDlg, IDOK);
}

INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongA(hDlg, DWL_USER, static_cast<LONG>(lParam)); // the texts
        SendMessageA(hDlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(g_hIcon));
        SendMessageA(hDlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(g_hIcon));
        CentreOnWorkArea(hDlg);
        return TRUE; // the focus on the default button, "はい"
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            OnYes(hDlg);
        else if (LOWORD(wParam) == IDCANCEL)
            EndDialog(hDlg, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    g_hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(IDR_MAINFRAME));
    // The uninstaller's language on this code page, its dialog and its texts.
    const Language& language = LanguageForCodePage(GetACP());
    const TextTable texts(language);
    const BYTE* pTemplate = FindResourceIn(RT_DIALOG, IDD_UNINSTALL_DIALOG, language.wLanguage);
    if (pTemplate != NULL)
        DialogBoxIndirectParamA(hInstance, reinterpret_cast<LPCDLGTEMPLATEA>(pTemplate), NULL,
                                DialogProc, reinterpret_cast<LPARAM>(&texts));
    return 0;
}
