// The rules of detection, written plainly for the tests to check the
// program's code against: what a registry probe gives for the bytes stored,
// when a value matches an expected text, and when a file's contents name
// the product. Nothing here is quick; everything is meant to be obviously
// right.
#pragma once

#include <string>

#include "tests/support/content_rule.h"
#include "tests/support/fold.h"

namespace model
{

const size_t kBufferSize = 260;

inline bool EqualFolded(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && fold::EqualAZ(a.data(), b.data(), a.size());
}

// What probing a value gives: absent, or the text it holds (its bytes up to
// the first zero, if any).
struct Probe {
    bool present;
    std::string text;
};

// stored is exactly the bytes the registry keeps. More than the 260-byte
// buffer is absent; so are 260 bytes without a zero among them, since the
// text then does not end inside the buffer.
inline Probe ProbeValue(bool exists, const std::string& stored)
{
    if (!exists || stored.size() > kBufferSize)
        return Probe{false, ""};
    size_t zero = stored.find('\0');
    if (zero == std::string::npos && stored.size() == kBufferSize)
        return Probe{false, ""};
    return Probe{true, stored.substr(0, zero)};
}

// text matches when it has at least skip + chars characters and the chars
// characters after the first skip equal expected, letters A-Z folded.
inline bool Matches(const std::string& text, const std::string& expected, size_t fromChar)
{
    size_t skip = fromChar - 1;
    if (text.size() < skip + expected.size())
        return false;
    return EqualFolded(text.substr(skip, expected.size()), expected);
}

// The product's name somewhere in a file: in a UTF-16 file as the exact
// 26 bytes at any byte offset, in any other file as 13 characters with A-Z
// folded. Every offset at which the name fits counts, the last one too.
using content::NamesProduct;
// Read as UTF-16 when IsTextUnicode says so, or when it begins with the
// byte-order mark (its odd last byte left out); else as ANSI.
using content::FileNamesProduct;

} // namespace model
