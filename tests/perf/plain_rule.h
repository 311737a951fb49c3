// The content test as its rule reads, one offset at a time: the reference
// the fast scan is held to, and the baseline it is measured against.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

#include "runtime/rt.h"
#include "host/host.h"

namespace perf
{

// ANSI: the n characters under the A-Z-folding comparison at every offset
// k, 0 <= k <= cb - n.
inline bool PlainAnsiRule(const BYTE* p, size_t cb, const char* text, unsigned nChars)
{
    if (cb < nChars)
        return false;
    for (size_t k = 0; k <= cb - nChars; ++k)
        if (RtStrNICmp(reinterpret_cast<const char*>(p) + k, text, nChars) == 0)
            return true;
    return false;
}

// UTF-16: the 2n bytes compared exactly at every byte offset k,
// 0 <= k <= cb - 2n.
inline bool PlainWideRule(const BYTE* p, size_t cb, const char* text, unsigned nChars)
{
    const size_t cbText = 2 * nChars;
    if (cb < cbText)
        return false;
    for (size_t k = 0; k <= cb - cbText; ++k) {
        size_t i = 0;
        while (i < cbText && p[k + i] == ((i & 1) ? 0 : static_cast<BYTE>(text[i / 2])))
            ++i;
        if (i == cbText)
            return true;
    }
    return false;
}

// ContainsProductName's rule: the form is the one IsTextUnicode decides.
inline bool PlainContainsRule(const BYTE* p, size_t cb, const char* text, unsigned nChars)
{
    return HostIsTextUnicode(p, static_cast<int>(cb)) == 1 ? PlainWideRule(p, cb, text, nChars)
                                                           : PlainAnsiRule(p, cb, text, nChars);
}

} // namespace perf
