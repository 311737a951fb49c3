// Where the arguments begin in the command line that GetCommandLineA gives:
// after the program's own name and the blanks that follow it. Windows
// passes the line whole, the name first, as the starting program wrote it:
// quoted when its path holds a blank ("C:\Program Files\...\x.exe" /S), bare
// otherwise (C:\KR420\KR420UN~1.EXE /S, or just KR420Uninst /S from a batch
// file). As CreateProcess reads the name, a quoted one ends at its closing
// quote, even with no blank after it, and a bare one at the first blank; an
// unclosed quote runs to the end of the line. The walk is byte by byte: in
// code page 932 a trail byte is 0x40 or above, so no byte of a Japanese path
// is taken for a quote, a space or a tab.
#pragma once

inline bool IsCommandBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline const char* CommandTail(const char* pszLine)
{
    const char* p = pszLine;
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"')
            ++p;
        if (*p == '"')
            ++p;
    } else {
        while (*p != '\0' && !IsCommandBlank(*p))
            ++p;
    }
    while (IsCommandBlank(*p))
        ++p;
    return p;
}
