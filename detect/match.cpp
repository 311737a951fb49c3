#include "match.h"

#include "../runtime/rt.h"

bool ValueMatches(const char* pszValue, const fp::ExpectedText& e)
{
    for (unsigned i = 0; i + 1 < e.fromChar; ++i)
        if (pszValue[i] == '\0')
            return false; // shorter than the prefix: nothing of it is looked at
    return RtStrNICmp(pszValue + e.fromChar - 1, e.text, e.chars) == 0;
}
