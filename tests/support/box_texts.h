// The texts the tests expect, per language (lang::NAME, generated from
// res/lang/*.rc by box_texts.py), under the names the tests of the Japanese
// and the English run use.
#pragma once

#include "tests/support/lang_texts.h"

namespace sjis = lang::ja;
namespace english = lang::en;
namespace wide
{
namespace ja = lang::ja::wide;
namespace en = lang::en::wide;
} // namespace wide
