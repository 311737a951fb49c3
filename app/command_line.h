// The switches the program is started with, and the exit code that tells a
// batch file what a run came to. Whoever cleans many PCs starts it from a
// batch file with /S: then no window may wait for a press, and the exit code
// is the only answer the batch file gets.
//
// The line is the arguments after the program's name (HostGetCommandLine).
// A switch is "/" or "-" and one letter, in either case, and switches are
// separated by blanks (spaces and tabs) of any number, before, between and
// after them:
//   (none)   the dialog and its boxes, as without a command line;
//   /S       the work of "はい" with no dialog and no box;
//   /S /R    the same, and where the box would offer the restart, restart;
//   /?       the usage box, nothing else.
// A switch given twice counts once (/S /S is /S): a batch file that adds
// the switch to a line that has it means nothing else by it. /? stands
// alone; beside another switch it is not understood. Anything else is not
// understood and changes nothing: an unknown switch, a stray word, /R
// without /S, "/" alone, two switches run together (/S/R, /SR), a quoted
// switch, a full-width letter or blank. Without /S the usage box says what
// the program understands; with /S, which asks for no window, nothing is
// shown. A line too long to read whole is refused as not understood, with
// no box: whether /S is in it cannot be told, and a box waiting for a press
// would hold up an unattended run for ever.
#pragma once

#include <windows.h>

#include "outcome.h"

// The process's exit code. Without switches it is always EXIT_REMOVED, as
// before the program read its command line.
enum ExitCode {
    EXIT_REMOVED = 0,        // removed, nothing of the product left; also /? and the dialog
    EXIT_NOT_INSTALLED = 1,  // nothing of the product found, nothing changed
    EXIT_PART_LEFT = 2,      // part of the product is left (what the leftovers box names)
    EXIT_RESTART_NEEDED = 3, // removed; Windows must restart to finish (95/98/Me)
    EXIT_NOT_SERVED = 4,     // not a Windows the program serves: nothing looked at
    EXIT_NOT_UNDERSTOOD = 5, // a command line it does not understand: nothing changed
};

enum CommandMode {
    CMD_DIALOG = 0,         // no arguments
    CMD_SILENT = 1,         // /S
    CMD_SILENT_RESTART = 2, // /S /R
    CMD_USAGE = 3,          // /?
    CMD_BAD = 4,            // not understood, without /S: the usage box, exit 5
    CMD_BAD_SILENT = 5,     // not understood, with /S or too long to read: exit 5
};

struct CommandLine {
    CommandMode mode;

    // The work runs: the dialog's "はい", or the same with no window.
    bool RunsWork() const { return mode == CMD_DIALOG || Unattended(); }
    // The switches answer the dialog and every box of the work; none is shown.
    bool Unattended() const { return mode == CMD_SILENT || mode == CMD_SILENT_RESTART; }
    // The usage box is shown, and the run ends when it is answered.
    bool ShowsUsage() const { return mode == CMD_USAGE || mode == CMD_BAD; }
    // An unattended run's answer to the restart offer: IDOK (restart now,
    // as OK on the box does) with /R, IDCANCEL without. Every other box has
    // OK alone, which is its answer.
    int RestartAnswer() const { return mode == CMD_SILENT_RESTART ? IDOK : IDCANCEL; }
};

// The longest line read, with its zero. Switches take a few bytes; a line
// of 260 or more is not one that anybody writes to mean them.
const unsigned kCommandLineSize = 260;

// Reads pszArgs, the arguments after the program's name.
CommandLine ParseCommandLine(const char* pszArgs);

// Reads the arguments once, through the host, and parses them; a line that
// does not fit kCommandLineSize is CMD_BAD_SILENT.
CommandLine ReadCommandLine();

// The exit code of a run: for a run without switches EXIT_REMOVED whatever
// happened (the boxes told the user); for /S and /S /R what outcome says;
// for /? EXIT_REMOVED and for a line not understood EXIT_NOT_UNDERSTOOD,
// where no work runs and outcome is not looked at.
ExitCode ExitCodeFor(const CommandLine& line, Outcome outcome);
