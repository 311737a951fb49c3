// Horspool's search keyed on two bytes of the window instead of one: a pair
// of the text's characters is far rarer in an INF file than either of them,
// so nearly every window moves on by almost the text's whole length. Plain
// scalar code: the oldest Windows 95 PCs have no SSE, and Windows 95 would
// not enable it anyway.
#include "name_scan.h"

#include "../runtime/rt.h"

namespace
{

// How far a window may move, by a hash of its two key bytes, for one form
// and the text it was built for. Pairs that share an entry get the shortest
// distance of any of them, which is always safe: the hash costs skips, never
// answers.
struct ShiftTable {
    BYTE abShift[4096];
    BYTE nChars; // 0 while the table is built for no text
    char achText[127];
};

// One table for each form, built at the form's first scan and kept while
// the text stays the same: the program looks for one text all run long, so
// each form's table is built once. In .bss, so that the exe's file does not
// grow; the program runs one scan at a time.
ShiftTable g_aTables[2];

// Keeps the first byte's low five bits, so that both cases of a letter there
// share an entry, and the second byte whole.
inline unsigned PairIndex(unsigned a, unsigned b)
{
    return ((a << 7) ^ b) & 0xFFF;
}

inline bool IsLetterAZ(BYTE c)
{
    return static_cast<BYTE>((c | 0x20) - 'a') < 26;
}

// From the window whose second key byte is at p on, the first that the
// table marks 0 (its second key byte), or NULL when the windows run out
// first; cbLeft bytes lie between p and the last window's second key byte.
// Nearly every window moves on by sMax, and moving by that constant makes
// the next window's place independent of the bytes just loaded, so the
// processor fetches ahead instead of waiting on each load in turn; two such
// steps a turn halve the loop's own work. A function of its own, so that its
// few values stay in registers.
__attribute__((noinline)) const BYTE* NextCandidate(const BYTE* p, DWORD cbLeft, unsigned sMax,
                                                    int d, const BYTE* abShift)
{
    for (;;) {
        unsigned s = abShift[PairIndex(p[-d], *p)];
        if (s == sMax) {
            if (__builtin_sub_overflow(cbLeft, sMax, &cbLeft))
                return NULL;
            p += sMax;
            s = abShift[PairIndex(p[-d], *p)];
            if (s == sMax) {
                if (__builtin_sub_overflow(cbLeft, sMax, &cbLeft))
                    return NULL;
                p += sMax;
                continue;
            }
        }
        if (s == 0)
            return p;
        if (__builtin_sub_overflow(cbLeft, s, &cbLeft))
            return NULL;
        p += s;
    }
}

// The byte at offset i of the text in its form: ANSI, or UTF-16 (each
// character, then a zero).
inline BYTE TextByte(const char* pszText, unsigned wide, unsigned i)
{
    return (i & wide) ? 0 : static_cast<BYTE>(pszText[i >> wide]);
}

// 0x20 where ANSI folds the text's byte c (a letter A to Z in either case),
// else 0: the bit in which the other byte that matches c differs from it.
inline BYTE FoldBit(unsigned wide, BYTE c)
{
    return !wide && IsLetterAZ(c) ? 0x20 : 0;
}

// True when the table holds the distances for the nChars characters of
// pszText.
bool IsBuiltFor(const ShiftTable& table, const char* pszText, unsigned nChars)
{
    if (table.nChars != nChars)
        return false;
    for (unsigned i = 0; i < nChars; ++i)
        if (table.achText[i] != pszText[i])
            return false;
    return true;
}

// Builds the table for the text in its form, with the key bytes at iKey1
// and iKey2 of the text's bytes and sMax the longest distance, and marks it
// as the text's.
void Build(ShiftTable& table, const char* pszText, unsigned nChars, unsigned wide, unsigned iKey1,
           unsigned iKey2, unsigned sMax)
{
    // A window moved on by t has text byte iKey - t over each key byte, or
    // none where that is negative (any byte fits). Every pair the text can
    // put there gets t, from the longest distance to the shortest, so that
    // each entry keeps the shortest; 0 marks a window to compare whole. The
    // second byte is entered in both cases where ANSI folds it; the first
    // needs no other case, PairIndex gives both the same entry.
    RtFill(table.abShift, static_cast<int>(sMax), sizeof(table.abShift));
    for (unsigned t = sMax; t-- > 0;) {
        // The odd 1 stays: it takes a window off the zeros.
        const BYTE s = static_cast<BYTE>(t > 1 ? t & ~wide : t);
        const BYTE c2 = TextByte(pszText, wide, iKey2 - t);
        for (unsigned v = 0, b = c2; v < 2; ++v, b ^= FoldBit(wide, c2)) {
            unsigned a = 0, aEnd = 256;
            if (t <= iKey1) {
                a = TextByte(pszText, wide, iKey1 - t);
                aEnd = a + 1;
            }
            for (; a < aEnd; ++a)
                table.abShift[PairIndex(a, b)] = s;
        }
    }
    table.nChars = static_cast<BYTE>(nChars);
    RtCopy(table.achText, pszText, nChars);
}

} // namespace

bool ScanForText(const BYTE* pData, DWORD cb, const char* pszText, unsigned nChars, ScanForm form)
{
    const unsigned wide = form == SCAN_UTF16_EXACT ? 1 : 0;
    const DWORD cbText = nChars << wide;
    if (cb < cbText)
        return false;
    // The key bytes of the window: its last character's first byte (never
    // the zero after it, which every character of ASCII text in UTF-16
    // shares) and the one d bytes before, three characters back. INF files
    // of USB devices are full of "USB", the text's own ending, and a key of
    // two neighbours from it would stop at each.
    const unsigned d = (nChars > 3 ? 3 : nChars - 1) << wide;
    const unsigned iKey2 = cbText - 1 - wide;
    const unsigned iKey1 = iKey2 - d;
    // Moved on by iKey2 + 1, the window has both key bytes behind it, so no
    // occurrence can start in between; moved on by iKey1 + 1 or less, its
    // first key byte is still on the text, and only a pair the text holds
    // can start one. UTF-16 takes the longer distance, made even (rounded
    // down, which is always safe), so that the key bytes stay on the
    // characters and off the zeros. ANSI takes the shorter: beyond it only
    // the second key byte would decide, and one of the text's first
    // characters there ('R' of the program's text, one of the commonest
    // letters of an INF file once case folds) would stop the window.
    const unsigned sMax = wide ? iKey2 : iKey1 + 1;

    ShiftTable& table = g_aTables[wide];
    if (!IsBuiltFor(table, pszText, nChars))
        Build(table, pszText, nChars, wide, iKey1, iKey2, sMax);

    // p is on the window's second key byte, from the first window to the
    // last; the first key byte is d bytes before it.
    const BYTE* p = pData + iKey2;
    const BYTE* const pLast = pData + (cb - cbText) + iKey2;
    for (;;) {
        p = NextCandidate(p, static_cast<DWORD>(pLast - p), sMax, static_cast<int>(d),
                          table.abShift);
        if (p == NULL)
            return false;
        const BYTE* pWindow = p - iKey2;
        unsigned i = 0;
        for (; i < cbText; ++i) {
            const BYTE c = TextByte(pszText, wide, i);
            if ((pWindow[i] ^ c) & ~FoldBit(wide, c))
                break;
        }
        if (i == cbText)
            return true;
        if (p == pLast)
            return false;
        ++p;
    }
}
