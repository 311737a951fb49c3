#include "command_line.h"

#include "../host/host.h"

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The letter of one switch word ("/s", "-S", "/?"), upper-cased; 0 when the
// word is no switch. Only ASCII is folded: a Shift-JIS lead byte is never
// '/' or '-', so a Japanese word is never a switch.
char SwitchLetter(const char* pszWord, unsigned cch)
{
    if (cch != 2 || (pszWord[0] != '/' && pszWord[0] != '-'))
        return 0;
    const char c = pszWord[1];
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    return c;
}

} // namespace

CommandLine ParseCommandLine(const char* pszArgs)
{
    bool bSilent = false, bRestart = false, bUsage = false, bOther = false;
    const char* p = pszArgs;
    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (*p == '\0')
            break;
        const char* pszWord = p;
        while (*p != '\0' && !IsBlank(*p))
            ++p;
        switch (SwitchLetter(pszWord, static_cast<unsigned>(p - pszWord))) {
        case 'S':
            bSilent = true;
            break;
        case 'R':
            bRestart = true;
            break;
        case '?':
            bUsage = true;
            break;
        default:
            bOther = true;
            break;
        }
    }
    CommandLine line;
    // /S wins over everything it is given with: it promises the batch file
    // that no window waits for a press, also when the rest is a mistake.
    if (bSilent)
        line.mode = (bOther || bUsage) ? CMD_BAD_SILENT
                    : bRestart         ? CMD_SILENT_RESTART
                                       : CMD_SILENT;
    else if (bOther || bRestart)
        line.mode = CMD_BAD;
    else
        line.mode = bUsage ? CMD_USAGE : CMD_DIALOG;
    return line;
}

CommandLine ReadCommandLine()
{
    char szArgs[kCommandLineSize];
    if (HostGetCommandLine(szArgs, sizeof(szArgs)) >= sizeof(szArgs)) {
        CommandLine line;
        line.mode = CMD_BAD_SILENT;
        return line;
    }
    return ParseCommandLine(szArgs);
}

ExitCode ExitCodeFor(const CommandLine& line, Outcome outcome)
{
    if (line.mode == CMD_BAD || line.mode == CMD_BAD_SILENT)
        return EXIT_NOT_UNDERSTOOD;
    if (!line.Unattended())
        return EXIT_REMOVED;
    switch (outcome) {
    case OUTCOME_REMOVED:
        return EXIT_REMOVED;
    case OUTCOME_REMOVED_RESTART:
        return EXIT_RESTART_NEEDED;
    case OUTCOME_NOT_INSTALLED:
        return EXIT_NOT_INSTALLED;
    case OUTCOME_NOT_SERVED:
        return EXIT_NOT_SERVED;
    case OUTCOME_LEFT_NT5:
    case OUTCOME_LEFT_WIN9X:
        break;
    }
    // What is left, and anything the flow cannot name: a run that cannot
    // say it removed everything does not claim it did.
    return EXIT_PART_LEFT;
}
