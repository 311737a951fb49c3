// The user's press of "はい" on the confirmation dialog, over the simulated
// machine the caller has installed (sim::Scope): a fresh dialog on a host of
// the given kind, its OnOK run to the end.
#pragma once

#include "app/uninst_dlg.h"

inline void PressYes(OsKind osKind)
{
    CUninstallDlg dlg;
    dlg.m_nOsKind = osKind;
    dlg.OnOK();
}
