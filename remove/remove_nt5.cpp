// Removal on Windows 2000 and later NT 5.x: the files of the removal list
// that detection filled, in slot order. The list has 260 slots and each
// matching OEM copy takes two, so a machine with more copies than fit is
// cleared in passes: while a pass fills every slot and deletes something,
// the list is emptied, detected again and deleted again. A pass that
// deletes nothing ends it, so the same files failing again cannot keep it
// going.
#include "removal.h"

#include "deletion.h"

namespace
{

// Deletes each listed file, slot 0 first; a file that cannot be deleted is
// passed over. Returns how many were deleted.
unsigned DeleteListedFiles(const CInstallation& inst)
{
    unsigned nDeleted = 0;
    for (unsigned i = 0; i < inst.m_nRemoveCount && i < kRemovalSlots; ++i)
        if (!inst.m_astrRemove[i].IsEmpty() && DeleteNamedFile(inst.m_astrRemove[i]))
            ++nDeleted;
    return nDeleted;
}

// Every listed file still there after the deletions goes to left: without
// administrator rights, or while a program holds the file open, DeleteFileA
// fails and the file stays. A listed path that never existed (an OEM .pnf
// the system did not make) is no failure.
void NoteListedFilesLeft(const CInstallation& inst, CLeftovers& left)
{
    for (unsigned i = 0; i < inst.m_nRemoveCount && i < kRemovalSlots; ++i)
        if (!inst.m_astrRemove[i].IsEmpty() && FileRemains(inst.m_astrRemove[i]))
            left.AddFile(inst.m_astrRemove[i]);
}

void EmptyRemovalList(CInstallation& inst)
{
    for (unsigned i = 0; i < inst.m_nRemoveCount && i < kRemovalSlots; ++i)
        inst.m_astrRemove[i].Empty();
    inst.m_nRemoveCount = 0;
}

} // namespace

void CRemoval::RemoveOnNt5()
{
    for (;;) {
        unsigned nDeleted = DeleteListedFiles(*this);
        NoteListedFilesLeft(*this, m_leftovers);
        if (m_nRemoveCount < kRemovalSlots || nDeleted == 0)
            return;
        EmptyRemovalList(*this);
        DetectOnNt5();
    }
}
