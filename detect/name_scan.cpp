// Horspool's search: the window's key byte alone decides, through a 256-byte
// table, how far the window can move without passing an occurrence. Plain
// scalar code: the oldest Windows 95 PCs have no SSE, and Windows 95 would
// not enable it anyway. A shift smaller than the largest safe one is always
// safe, so the table may be cautious where that keeps the code small.
#include "name_scan.h"

#include "../framework/rt.h"

BOOL ScanForText(const BYTE* pData, DWORD cb, const char* pszText, unsigned nChars, ScanForm form)
{
    const bool bWide = form != SCAN_ANSI_FOLDED;
    const unsigned nStride = bWide ? 2 : 1; // bytes per character
    const unsigned cbText = nStride * nChars;
    if (cb < cbText)
        return FALSE;
    // The key is the last character's first byte. In UTF-16 that is not the
    // zero after it: ASCII text in UTF-16 has a zero at every other byte, and
    // a zero key would let the window move one byte at a time.
    const unsigned iKey = cbText - nStride;
    // A byte the text does not hold lets the window pass all but one of the
    // text's bytes; in UTF-16 that is an even distance, so the key stays on
    // the character bytes of ASCII text instead of falling on the zeros.
    const unsigned nAbsent = iKey;
    // Folded ANSI: the other case of a letter moves the window alike (for a
    // byte that is no letter this only makes its shift cautious). UTF-16 is
    // exact: the "other case" is the byte itself.
    const BYTE bOtherCase = bWide ? 0 : 0x20;
    BYTE abShift[256];
    for (unsigned b = 0; b < sizeof(abShift); ++b)
        abShift[b] = static_cast<BYTE>(nAbsent);
    for (unsigned i = 0; i + 1 < nChars; ++i) {
        BYTE c = static_cast<BYTE>(pszText[i]);
        abShift[c] = abShift[c ^ bOtherCase] = static_cast<BYTE>(iKey - nStride * i);
    }
    // The zeros of UTF-16 text: the last one before the key is next to it.
    if (bWide)
        abShift[0] = 1;
    // The key's entry becomes 0, so that the loop stops only on a window
    // whose key byte may match; such a window, when the rest does not, moves
    // on by one byte (the key's own shift would save too little to pay for
    // its code).
    const BYTE bKey = static_cast<BYTE>(pszText[nChars - 1]);
    abShift[bKey] = abShift[bKey ^ bOtherCase] = 0;

    const BYTE* pKey = pData + iKey;
    const DWORD kLast = cb - cbText;
    for (DWORD k = 0; k <= kLast;) {
        // Most bytes of a file are ones the text does not hold. Moving by
        // the constant distance such a byte allows makes the next position
        // independent of the byte just loaded, so the processor fetches
        // ahead instead of waiting on each load and look-up in turn.
        while (abShift[pKey[k]] == nAbsent) {
            k += nAbsent;
            if (k > kLast)
                return FALSE;
        }
        unsigned s = abShift[pKey[k]];
        if (s == 0) {
            const BYTE* pWindow = pData + k;
            unsigned i = 0;
            if (bWide) {
                while (i < nChars && pWindow[2 * i] == static_cast<BYTE>(pszText[i]) &&
                       pWindow[2 * i + 1] == 0)
                    ++i;
            } else if (RtStrNICmp(reinterpret_cast<const char*>(pWindow), pszText, nChars) == 0) {
                i = nChars;
            }
            if (i == nChars)
                return TRUE;
            s = 1;
        }
        k += s;
    }
    return FALSE;
}
