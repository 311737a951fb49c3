// Removal on Windows 2000 and later NT 5.x, in passes: a detection pass
// fills the removal list, whose files are deleted in slot order and looked
// at again. The list has 260 slots and each matching OEM copy takes two, so
// a machine with more copies than fit is cleared in several: when detection
// stopped at a full list, the list is emptied, and the next pass goes on from
// the OEM number after the last one listed, until a pass has scanned them
// all and the product's own INF files. Each file is listed, deleted and
// looked at once in a run, so the passes are at most two, however many
// deletions fail. Every pass is started here, the first one too.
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

DetectionVerdict CRemoval::DetectPassOnNt5()
{
    // Each pass starts on an empty list: what it holds, this pass found.
    m_installation.m_removalList.Clear();
    return m_installation.DetectOnNt5();
}

void CRemoval::RemoveOnNt5()
{
    const CRemovalList& list = m_installation.m_removalList;
    for (;;) {
        DeleteListedFiles(list);
        NoteListedFilesLeft(list, m_leftovers);
        if (m_installation.m_nNextOem == kOemScanDone)
            return;
        DetectPassOnNt5();
    }
}
