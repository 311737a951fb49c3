// The plan on Windows 2000 and later NT 5.x: the product's INF files in the
// Windows INF directory, and the numbered OEM copies the system made of
// them, found by their contents. Their paths go to the removal list. Each
// copy takes two slots, so a machine with more copies than the list holds
// is planned in pages, each going on where the last one stopped: each file
// is listed once in a run, so the pages are at most two.
#include "plan.h"

#include "../host/handles.h"
#include "../runtime/rt.h"
#include "name_scan.h"
#include "presence.h"
#include "probe.h"
#include "row_path.h"

namespace
{

// Reads the file at pszPath whole into a buffer of its size and tests it. A
// file that cannot be opened, whose size cannot be taken, whose buffer cannot
// be had or whose read fails does not match; after a short read only the
// bytes read are looked at. The buffer goes back before the file is closed.
bool FileNamesProduct(CRemovalPlan& plan, const char* pszPath)
{
    CFile file(pszPath);
    if (!file.IsOpen())
        return false;
    DWORD cbFile = HostGetFileSize(file);
    if (cbFile == INVALID_FILE_SIZE)
        return false;
    CHeapBlock data(cbFile);
    if (data.Bytes() == NULL)
        return false;
    DWORD cbRead = 0;
    return HostReadFile(file, data.Bytes(), cbFile, &cbRead) && cbRead <= cbFile &&
           plan.ContainsProductName(data.Bytes(), cbRead);
}

// CRemovalPlan::m_nNextOem once a page has scanned past the last OEM number
// and looked at the product's own INF files (the step after the last number
// stands for them).
const int kOemScanDone = fp::kLastOemInf + 2;

} // namespace

DetectionVerdict CRemovalPlan::DetectOnNt5()
{
    m_nNextOem = fp::kFirstOemInf;
    return PlanPageOnNt5();
}

bool CRemovalPlan::NextPageOnNt5()
{
    if (m_nNextOem == kOemScanDone)
        return false;
    PlanPageOnNt5();
    return true;
}

DetectionVerdict CRemovalPlan::PlanPageOnNt5()
{
    // Each page starts on an empty list: what it holds, this page found.
    m_removalList.Clear();
    int nFirstOem = m_nNextOem;
    m_nNextOem = kOemScanDone;
    char szWindowsDir[kPathBufferSize];
    char szInfDir[kPathBufferSize];
    char szPath[kPathBufferSize];
    char szPnfPath[kPathBufferSize];
    // Every path below is in the INF directory: without it nothing is looked at.
    if (HostTakeDirectory(HostGetWindowsDirectory, szWindowsDir) &&
        PrintFilePath(szInfDir, szWindowsDir, fp::InfDir, ""))
        for (int n = nFirstOem;; ++n) {
            // The step after the last OEM number looks at the product's own
            // INF files, under their own names in the INF folder.
            if (n > fp::kLastOemInf) {
                const RowDirectories dirs = {szWindowsDir, NULL};
                for (unsigned i = 0; i < fp::kFileRows; ++i)
                    if ((fp::FileRows[i].groups & fp::GROUP_NT5_INF) != 0 &&
                        PrintRowPath(szPath, dirs, fp::FileRows[i]) && FilePresent(szPath))
                        m_removalList.Append(szPath);
                break;
            }
            // The system numbers its OEM copies without leading zeros.
            if (RtFormat(szPath, sizeof(szPath), fp::N1_OemInf, szInfDir, n) < 0)
                continue;
            // The precompiled copy is listed whether or not it exists:
            // deleting a missing file costs nothing.
            if (FileNamesProduct(*this, szPath) &&
                RtFormat(szPnfPath, sizeof(szPnfPath), fp::N2_OemPnf, szInfDir, n) >= 0)
                m_removalList.Append(szPath, szPnfPath);
            // A full list ends the page, and the next one goes on after this
            // number: no OEM copy is read twice in a run, and the product's
            // own INF files are looked at once, in the last page (alone in
            // it when the list filled at the last number).
            if (!m_removalList.HasRoom(2)) {
                m_nNextOem = n + 1;
                break;
            }
        }
    // What the list holds, this page found; a file it could not list for
    // want of memory was found all the same.
    return m_removalList.Count() != 0 || m_removalList.Unlisted() != 0 ? VERDICT_FOUND : 0;
}

bool CRemovalPlan::ContainsProductName(const BYTE* pData, DWORD cb)
{
    // UTF-16 is compared exactly, at every byte offset (the name need not
    // start on an even one); ANSI folds A-Z only. In both the last offset
    // counts: a file can end with the name.
    if (HostIsTextUnicode(pData, static_cast<int>(cb)) == 1)
        return ScanForText(pData, cb, fp::SearchPattern, fp::kSearchPatternChars, SCAN_UTF16_EXACT);
    // IsTextUnicode refuses any odd length, byte-order mark or not, and an
    // old editor may have added a CR or a Ctrl-Z to a Unicode copy: the
    // mark says UTF-16 whatever the length, and the odd last byte, half a
    // character, is left out.
    if (cb >= 2 && pData[0] == 0xFF && pData[1] == 0xFE)
        return ScanForText(pData, cb & ~1u, fp::SearchPattern, fp::kSearchPatternChars,
                           SCAN_UTF16_EXACT);
    return ScanForText(pData, cb, fp::SearchPattern, fp::kSearchPatternChars, SCAN_ANSI_FOLDED);
}
