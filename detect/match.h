// The matching rule shared by detection, the sibling census and removal.
#pragma once

#include "footprint.h"

// True when value, from character e.fromChar on, begins with e.chars
// characters equal to e.text under the A-Z-folding comparison. A value with
// fewer characters than the skipped prefix, or fewer than e.chars after it,
// does not match.
bool ValueMatches(const char* pszValue, const fp::ExpectedText& e);
