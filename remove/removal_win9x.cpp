// Removal on Windows 95/98/Me: the plan's items, the sequence of the flavour
// detection saw first and then the other, deleted in their order; then the
// look again, so that the flow says "removed" only of what is gone.
#include "removal.h"

#include "../detect/class_list.h"
#include "../detect/presence.h"
#include "deletion.h"

void CRemoval::RemoveOnWin9x(const CRemovalPlan& plan)
{
    ItemBits existed = {};
    DeleteItems(plan, existed);
    LookAgainOnWin9x(plan, existed);
}

void CRemoval::DeleteItems(const CRemovalPlan& plan, ItemBits& existed)
{
    for (unsigned i = 0; i < plan.ItemCount(); ++i) {
        const CRemovalPlan::Item& item = plan.ItemAt(i);
        char szPath[kPathBufferSize];
        if (!plan.PrintItemPath(item, szPath))
            continue;
        // A file is always looked at again: a failed deletion does not tell
        // whether it was there. Windows 95/98/Me delete a key with its
        // subtree (K6 and K7 hold the enumerated instances); the host does
        // it depth first on every system. Instances are addressed by number,
        // so a deletion leaves the numbers of the others as they were.
        bool bExisted = true;
        if (item.kind == CRemovalPlan::ITEM_FILE)
            DeleteNamedFile(szPath);
        else
            bExisted = HostRegDeleteTree(szPath) != ERROR_FILE_NOT_FOUND;
        if (bExisted)
            existed[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
    }
}

void CRemoval::LookAgainOnWin9x(const CRemovalPlan& plan, const ItemBits& existed)
{
    // Each device class is listed once after the deletions, and only an
    // instance still listed there is opened: after a removal that went well
    // a class costs one listing, not one open for every instance it held.
    CInstanceSet listed[fp::kClassRows];
    bool abListed[fp::kClassRows] = {};
    for (unsigned i = 0; i < plan.ItemCount(); ++i) {
        const CRemovalPlan::Item& item = plan.ItemAt(i);
        char szPath[kPathBufferSize];
        if ((existed[i / 8] & (1u << (i % 8))) == 0 || !plan.PrintItemPath(item, szPath))
            continue;
        if (item.kind == CRemovalPlan::ITEM_FILE) {
            if (FilePresent(szPath))
                m_leftovers.AddFile(szPath);
            continue;
        }
        if (item.kind == CRemovalPlan::ITEM_INSTANCE) {
            if (!abListed[item.row]) {
                ListClassInstances(fp::ClassRows[item.row], listed[item.row]);
                abListed[item.row] = true;
            }
            if (!listed[item.row].Has(item.instance))
                continue;
        }
        if (KeyPresent(szPath))
            m_leftovers.AddKey(szPath);
    }
}
