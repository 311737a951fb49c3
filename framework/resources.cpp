#include "resources.h"

HINSTANCE ResourceModule()
{
    return GetModuleHandleA(NULL);
}

const BYTE* FindResourceIn(LPCSTR pszType, UINT nId, LANGID wLanguage)
{
    HINSTANCE hInst = ResourceModule();
    HRSRC hRes = FindResourceExA(hInst, pszType, MAKEINTRESOURCEA(nId), wLanguage);
    if (hRes == NULL)
        return NULL;
    return static_cast<const BYTE*>(LockResource(LoadResource(hInst, hRes)));
}

void LoadStringBlockIn(UINT nBlock, LANGID wLanguage, UINT nCodePage,
                       const char* apszText[kStringsPerBlock], char* pRoom, unsigned cbRoom)
{
    // A block holds its 16 strings in id order, each its count of UTF-16
    // units and those units, with no zero; an id the table lacks counts 0.
    // One that is absent or does not fit is the empty text at the end of
    // the room.
    char* pszEmpty = pRoom + cbRoom - 1;
    *pszEmpty = '\0';
    const WORD* pUnit = reinterpret_cast<const WORD*>(FindResourceIn(RT_STRING, nBlock, wLanguage));
    for (unsigned i = 0; i < kStringsPerBlock; ++i) {
        apszText[i] = pszEmpty;
        if (pUnit == NULL)
            continue;
        int cch = *pUnit++;
        // Room for at least one byte and the zero: WideCharToMultiByte given
        // no room at all would only count.
        int cbFree = static_cast<int>(pszEmpty - pRoom) - 1;
        int n = cch == 0 || cbFree <= 0
                    ? 0
                    : WideCharToMultiByte(nCodePage, 0, reinterpret_cast<LPCWSTR>(pUnit), cch,
                                          pRoom, cbFree, NULL, NULL);
        pUnit += cch;
        if (n > 0) {
            pRoom[n] = '\0';
            apszText[i] = pRoom;
            pRoom += n + 1;
        }
    }
}
