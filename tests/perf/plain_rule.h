// ContainsProductName's rule, one offset at a time (the rule itself is
// tests/support/content_rule.h), in the form the host's IsTextUnicode gives.
#pragma once

#include <windows.h>

#include "host/host.h"
#include "runtime/rt.h"
#include "tests/support/content_rule.h"

namespace perf
{

using content::AnsiRule;
using content::WideRule;

// The benchmark's baseline in ANSI: the rule as a plain program runs it,
// a case-insensitive compare of n characters (the runtime's strnicmp) at
// every offset. The tests' inline fold gives the same answers faster, and a
// faster baseline would only shrink the figure the scan is measured by.
inline bool AnsiRuleByStrNICmp(const BYTE* p, size_t cb, const char* text, unsigned nChars)
{
    if (cb < nChars)
        return false;
    for (size_t k = 0; k <= cb - nChars; ++k)
        if (RtStrNICmp(reinterpret_cast<const char*>(p) + k, text, nChars) == 0)
            return true;
    return false;
}

// ContainsProductName's rule: the form is the one IsTextUnicode decides, or
// UTF-16 whatever the length when the byte-order mark begins the file.
inline bool PlainContainsRule(const BYTE* p, size_t cb, const char* text, unsigned nChars)
{
    size_t cbRead;
    return content::ReadAsUtf16(p, cb, HostIsTextUnicode(p, static_cast<int>(cb)), &cbRead)
               ? WideRule(p, cbRead, text, nChars)
               : AnsiRule(p, cbRead, text, nChars);
}

} // namespace perf
