// Horspool's search: the window's key byte alone decides, through a 256-byte
// table, how far the window can move without passing an occurrence. Plain
// scalar code: the oldest Windows 95 PCs have no SSE, and Windows 95 would
// not enable it anyway.
#include "name_scan.h"

#include "../framework/rt.h"

namespace
{

inline bool IsLetterAZ(BYTE c)
{
    return static_cast<BYTE>((c | 0x20) - 'a') < 26;
}

// The key byte of the window is its last: the text's last character. A byte
// the text does not hold lets the window pass it whole; the other case of a
// letter moves it as the letter does. The key's own entry is 0, so that the
// loop stops only on a window whose key byte matches; when the rest does
// not, the window moves on by one byte (the key's own shift would save too
// little to pay for its code).
BOOL ScanAnsi(const BYTE* pData, DWORD cb, const char* pszText, unsigned nChars)
{
    if (cb < nChars)
        return FALSE;
    BYTE abShift[256];
    RtFill(abShift, static_cast<int>(nChars), sizeof(abShift));
    const unsigned iKey = nChars - 1;
    for (unsigned i = 0; i <= iKey; ++i) {
        BYTE c = static_cast<BYTE>(pszText[i]);
        abShift[c] = static_cast<BYTE>(iKey - i);
        if (IsLetterAZ(c))
            abShift[c ^ 0x20] = static_cast<BYTE>(iKey - i);
    }
    // Folded ANSI text holds the text's common letters and the blank, so
    // the bytes that let the window pass whole come in short runs: the
    // distance is taken from the table at every step.
    const BYTE* pKey = pData + iKey;
    const DWORD kLast = cb - nChars;
    for (DWORD k = 0; k <= kLast;) {
        unsigned s = abShift[pKey[k]];
        if (s == 0) {
            if (RtStrNICmp(reinterpret_cast<const char*>(pData + k), pszText, nChars) == 0)
                return TRUE;
            s = 1;
        }
        k += s;
    }
    return FALSE;
}

// The key byte is the last character's low byte, not the zero after it: in
// ASCII text in UTF-16 every other byte is zero, and a zero key would move
// the window one byte at a time. A byte the text does not hold moves it an
// even distance, so that its key stays on the character bytes.
BOOL ScanUtf16(const BYTE* pData, DWORD cb, const char* pszText, unsigned nChars)
{
    const DWORD cbText = 2 * nChars;
    if (cb < cbText)
        return FALSE;
    const unsigned iKey = cbText - 2;
    BYTE abShift[256];
    RtFill(abShift, static_cast<int>(iKey), sizeof(abShift));
    // The zeros: the last one before the key is next to it.
    abShift[0] = 1;
    for (unsigned i = 0; i < nChars; ++i)
        abShift[static_cast<BYTE>(pszText[i])] = static_cast<BYTE>(iKey - 2 * i);

    const BYTE* pKey = pData + iKey;
    const DWORD kLast = cb - cbText;
    for (DWORD k = 0; k <= kLast;) {
        // Nearly every byte of UTF-16 text is one the exact text does not
        // hold. Moving by the constant distance such a byte allows makes the
        // next position independent of the byte just loaded, so the
        // processor fetches ahead instead of waiting on each load in turn.
        while (abShift[pKey[k]] == iKey) {
            k += iKey;
            if (k > kLast)
                return FALSE;
        }
        unsigned s = abShift[pKey[k]];
        if (s == 0) {
            const BYTE* pWindow = pData + k;
            unsigned i = 0;
            while (i < nChars && pWindow[2 * i] == static_cast<BYTE>(pszText[i]) &&
                   pWindow[2 * i + 1] == 0)
                ++i;
            if (i == nChars)
                return TRUE;
            s = 1;
        }
        k += s;
    }
    return FALSE;
}

} // namespace

BOOL ScanForText(const BYTE* pData, DWORD cb, const char* pszText, unsigned nChars, ScanForm form)
{
    return form == SCAN_UTF16_EXACT ? ScanUtf16(pData, cb, pszText, nChars)
                                    : ScanAnsi(pData, cb, pszText, nChars);
}
