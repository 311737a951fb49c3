// Text as the files the program reads hold it: UTF-16 in either byte order.
#pragma once

#include <string>

namespace text
{

// UTF-16LE of a text taken byte by byte (ASCII, or single bytes of another
// code page): each byte, then a zero byte; behind a byte order mark when bom.
inline std::string Utf16(const std::string& bytes, bool bom = false)
{
    std::string r = bom ? std::string("\xFF\xFE", 2) : std::string();
    r.reserve(r.size() + 2 * bytes.size());
    for (char c : bytes) {
        r += c;
        r += '\0';
    }
    return r;
}

// UTF-16LE of a wide text, behind a byte order mark when bom.
inline std::string Utf16(const std::wstring& wide, bool bom = false)
{
    std::string r = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (wchar_t c : wide) {
        r += static_cast<char>(c & 0xFF);
        r += static_cast<char>((c >> 8) & 0xFF);
    }
    return r;
}

// UTF-16BE of a wide text, behind its byte order mark.
inline std::string Utf16Be(const std::wstring& wide)
{
    std::string r("\xFE\xFF", 2);
    for (wchar_t c : wide) {
        r += static_cast<char>((c >> 8) & 0xFF);
        r += static_cast<char>(c & 0xFF);
    }
    return r;
}

} // namespace text
