// Carrying out a removal plan (detect/plan.h): each item deleted once, in
// the plan's order, then looked at again; what is still there is what is
// left, for the outcome to name. It decides nothing about what is the
// product's, and knows no window.
#pragma once

#include "../detect/plan.h"
#include "leftovers.h"

class CRemoval
{
public:
    CRemoval() {}

    // --- Windows 95/98/Me (removal_win9x.cpp): deletes each item of the
    // plan, a file or a key with everything below it, whatever the step
    // before did (one already gone, or that cannot be deleted, is passed
    // over), then looks at each again; nothing is reported from here.
    void RemoveOnWin9x(const CRemovalPlan& plan);

    // --- Windows 2000/XP (removal_nt5.cpp): deletes the files of each page
    // of the plan in slot order, and looks at each again after its page,
    // the current page first, then each next page the plan gives.
    void RemoveOnNt5(CRemovalPlan& plan);

    // What the removal found still there afterwards.
    const CLeftovers& Leftovers() const { return m_leftovers; }

private:
    CRemoval(const CRemoval&);
    CRemoval& operator=(const CRemoval&);

    // One bit per item of a plan: the item was there before its deletion,
    // as far as the run knows (a key whose deletion answered 2 never was).
    typedef unsigned char ItemBits[(CRemovalPlan::kMaxItems + 7) / 8];
    void DeleteItems(const CRemovalPlan& plan, ItemBits& existed);
    void LookAgainOnWin9x(const CRemovalPlan& plan, const ItemBits& existed);

    CLeftovers m_leftovers;
};
