// ContainsProductName's rule, one offset at a time (the rule itself is
// tests/support/content_rule.h), in the form the host's IsTextUnicode gives.
#pragma once

#include <windows.h>

#include "host/host.h"
#include "tests/support/content_rule.h"

namespace perf
{

using content::AnsiRule;
using content::WideRule;

// ContainsProductName's rule: the form is the one IsTextUnicode decides.
inline bool PlainContainsRule(const BYTE* p, size_t cb, const char* text, unsigned nChars)
{
    return HostIsTextUnicode(p, static_cast<int>(cb)) == 1 ? WideRule(p, cb, text, nChars)
                                                           : AnsiRule(p, cb, text, nChars);
}

} // namespace perf
