// Removal on Windows 2000 and later NT 5.x: the files of the removal list
// that detection filled, in slot order. The list has 260 slots and each
// matching OEM copy takes two, so a machine with more copies than fit is
// cleared in passes: when detection stopped at a full list, the list is
// emptied, and detection goes on from the OEM number after the last one it
// listed, until a pass has scanned them all and the product's own INF
// files. Each file is listed, deleted and looked at once in a run, so the
// passes are at most two, however many deletions fail.
#include "removal.h"

#include "deletion.h"

namespace
{

// Deletes each listed file, slot 0 first; a file that cannot be deleted is
// passed over.
void DeleteListedFiles(const CInstallation& inst)
{
    for (unsigned i = 0; i < inst.m_nRemoveCount; ++i)
        DeleteNamedFile(inst.m_astrRemove[i]);
}

// Every listed file still there after the deletions goes to left: without
// administrator rights, or while a program holds the file open, DeleteFileA
// fails and the file stays. A listed path that never existed (an OEM .pnf
// the system did not make) is no failure.
void NoteListedFilesLeft(const CInstallation& inst, CLeftovers& left)
{
    for (unsigned i = 0; i < inst.m_nRemoveCount; ++i)
        if (FileRemains(inst.m_astrRemove[i]))
            left.AddFile(inst.m_astrRemove[i]);
}

void EmptyRemovalList(CInstallation& inst)
{
    for (unsigned i = 0; i < inst.m_nRemoveCount; ++i)
        inst.m_astrRemove[i].Empty();
    inst.m_nRemoveCount = 0;
}

} // namespace

void CRemoval::RemoveOnNt5()
{
    for (;;) {
        DeleteListedFiles(*this);
        NoteListedFilesLeft(*this, m_leftovers);
        if (m_nNextOem == kOemScanDone)
            return;
        EmptyRemovalList(*this);
        DetectOnNt5();
    }
}
