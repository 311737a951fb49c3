// The content test as its rule reads, one offset at a time: whether a
// file's bytes name the product. The reference the fast scan and the
// detection's file test are held to, and the baseline the benchmark
// measures the scan against. Its fold is the tests' own (fold.h), not the
// program's runtime.
#pragma once

#include <cstddef>
#include <string>

#include "tests/support/fold.h"

namespace content
{

// ANSI: the n characters under the A-Z-folding comparison at every offset
// k, 0 <= k <= cb - n.
inline bool AnsiRule(const unsigned char* p, size_t cb, const char* text, unsigned nChars)
{
    if (cb < nChars)
        return false;
    for (size_t k = 0; k <= cb - nChars; ++k)
        if (fold::EqualAZ(reinterpret_cast<const char*>(p) + k, text, nChars))
            return true;
    return false;
}

// UTF-16: the 2n bytes compared exactly at every byte offset k,
// 0 <= k <= cb - 2n.
inline bool WideRule(const unsigned char* p, size_t cb, const char* text, unsigned nChars)
{
    const size_t cbText = 2 * nChars;
    if (cb < cbText)
        return false;
    for (size_t k = 0; k <= cb - cbText; ++k) {
        size_t i = 0;
        while (i < cbText && p[k + i] == ((i & 1) ? 0 : static_cast<unsigned char>(text[i / 2])))
            ++i;
        if (i == cbText)
            return true;
    }
    return false;
}

// The product's name somewhere in a file's bytes, in the form the file is
// taken to be in: UTF-16 (unicode) or ANSI.
inline bool NamesProduct(const std::string& bytes, bool unicode, const std::string& name)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned n = static_cast<unsigned>(name.size());
    return unicode ? WideRule(p, bytes.size(), name.c_str(), n)
                   : AnsiRule(p, bytes.size(), name.c_str(), n);
}

// Whether a file is read as UTF-16, and how many of its bytes: when the
// system's IsTextUnicode answers exactly 1, all of them; when it does not
// but the file begins with the byte-order mark FF FE (IsTextUnicode refuses
// every odd length), all but an odd last byte.
inline bool ReadAsUtf16(const unsigned char* p, size_t cb, int isTextUnicode, size_t* cbRead)
{
    *cbRead = cb;
    if (isTextUnicode == 1)
        return true;
    if (cb >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        *cbRead = cb & ~static_cast<size_t>(1);
        return true;
    }
    return false;
}

// The product's name in a file as detection reads it, given the system's
// IsTextUnicode answer for its bytes.
inline bool FileNamesProduct(const std::string& bytes, int isTextUnicode, const std::string& name)
{
    size_t cb;
    bool wide = ReadAsUtf16(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                            isTextUnicode, &cb);
    return NamesProduct(bytes.substr(0, cb), wide, name);
}

} // namespace content
