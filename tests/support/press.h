// The user's press of "はい" on the confirmation dialog, over the simulated
// machine the caller has installed (sim::Scope): a fresh dialog on a host of
// the given kind, its OnOK run to the end; and the one runner the flow tests
// press and read the outcome with.
#pragma once

#include <string>

#include "app/uninst_dlg.h"
#include "tests/sim/sim_machine.h"

inline void PressYes(OsKind osKind)
{
    CUninstallDlg dlg;
    dlg.m_nOsKind = osKind;
    dlg.OnOK();
}

// Presses "はい" and reads the outcome: the text of the one box the run
// showed, "" when it showed none or more than one (a run shows one box at
// most; the caller's expectation then fails).
inline std::string PressAndRead(sim::Machine& m, OsKind osKind)
{
    const size_t before = m.boxes.size();
    PressYes(osKind);
    return m.boxes.size() == before + 1 ? m.boxes.back().text : std::string();
}
