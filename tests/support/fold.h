// The one case fold of the tests: single-byte A-Z to a-z, nothing else, as
// the program compares names and texts. Written here, not taken from the
// program's runtime, so that a fault in the runtime's fold shows.
#pragma once

#include <cstddef>
#include <string>

namespace fold
{

inline char AZ(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string LowerAZ(std::string s)
{
    for (char& c : s)
        c = AZ(c);
    return s;
}

// The n bytes at a and b are equal, A-Z folded.
inline bool EqualAZ(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (AZ(a[i]) != AZ(b[i]))
            return false;
    return true;
}

} // namespace fold
