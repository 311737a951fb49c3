// Removal on Windows 2000 and later NT 5.x, page by page: the files of a
// page of the plan are deleted in slot order and looked at again, then the
// plan gives the next page, until it has given the last. Each file is
// listed, deleted and looked at once in a run.
#include "removal.h"

#include "../detect/presence.h"
#include "deletion.h"

namespace
{

// Deletes each listed file, slot 0 first; a file that cannot be deleted is
// passed over.
void DeleteListedFiles(const CRemovalList& list)
{
    for (unsigned i = 0; i < list.Count(); ++i)
        DeleteNamedFile(list.Item(i));
}

// Every listed file still there after the deletions goes to left: without
// administrator rights, or while a program holds the file open, DeleteFileA
// fails and the file stays. A listed path that never existed (an OEM .pnf
// the system did not make) is no failure. A file detection found but could
// not list for want of memory was never deleted: it is counted as left.
void NoteListedFilesLeft(const CRemovalList& list, CLeftovers& left)
{
    for (unsigned i = 0; i < list.Count(); ++i)
        if (FilePresent(list.Item(i)))
            left.AddFile(list.Item(i));
    for (unsigned i = 0; i < list.Unlisted(); ++i)
        left.AddUnnamed();
}

} // namespace

void CRemoval::RemoveOnNt5(CRemovalPlan& plan)
{
    do {
        DeleteListedFiles(plan.Page());
        NoteListedFilesLeft(plan.Page(), m_leftovers);
    } while (plan.NextPageOnNt5());
}
