// The command line: which switches the program understands and what each
// asks of the run, read once through the host and refused whole when it is
// too long; and the exit code a run ends with.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "host/host.h"
#include "tests/sim/sim_machine.h"

namespace
{

struct LineCase {
    const char* args;
    CommandMode mode;
};

const LineCase kLines[] = {
    // No arguments: the dialog, as without a command line.
    {"", CMD_DIALOG},
    {"   ", CMD_DIALOG},
    {"\t \t", CMD_DIALOG},
    // Each switch, either case, "/" or "-", blanks and tabs around.
    {"/S", CMD_SILENT},
    {"/s", CMD_SILENT},
    {"-S", CMD_SILENT},
    {"-s", CMD_SILENT},
    {"  /S   ", CMD_SILENT},
    {"\t/s\t", CMD_SILENT},
    {"/S /R", CMD_SILENT_RESTART},
    {"-s -r", CMD_SILENT_RESTART},
    {"/r /S", CMD_SILENT_RESTART},
    {"-S\t/r", CMD_SILENT_RESTART},
    {"  /s  \t  -R  ", CMD_SILENT_RESTART},
    {"/?", CMD_USAGE},
    {"-?", CMD_USAGE},
    {" /? ", CMD_USAGE},
    // A switch given twice counts once.
    {"/S /s", CMD_SILENT},
    {"/R /S -r", CMD_SILENT_RESTART},
    {"/? -?", CMD_USAGE},
    // Not understood without /S: the usage box.
    {"/R", CMD_BAD},
    {"-r", CMD_BAD},
    {"/X", CMD_BAD},
    {"/Q", CMD_BAD},
    {"uninstall", CMD_BAD},
    {"S", CMD_BAD},
    {"/", CMD_BAD},
    {"-", CMD_BAD},
    {"//S", CMD_BAD},
    {"/SR", CMD_BAD},
    {"/S/R", CMD_BAD},
    {"/S-R", CMD_BAD},
    {"\"/S\"", CMD_BAD},
    {"/? /R", CMD_BAD},
    {"/? x", CMD_BAD},
    // Full-width "／Ｓ", and /S run into a full-width blank: no switch.
    {"\x81\x5e\x82\x72", CMD_BAD},
    {"/S\x81\x40", CMD_BAD},
    // Not understood with /S: no window, whatever else is wrong.
    {"/S /Q", CMD_BAD_SILENT},
    {"-s /X -r", CMD_BAD_SILENT},
    {"/S stray", CMD_BAD_SILENT},
    {"stray /S", CMD_BAD_SILENT},
    {"/S /?", CMD_BAD_SILENT},
    {"/? /s", CMD_BAD_SILENT},
    {"/S /R /R /x", CMD_BAD_SILENT},
};

TEST(ParseCommandLine, EachSwitchAndWhatIsNotUnderstood)
{
    for (const LineCase& c : kLines)
        EXPECT_EQ(c.mode, ParseCommandLine(c.args).mode) << "[" << c.args << "]";
}

// What the flow takes from each mode: whether the work runs, whether any
// window may appear, the usage box, and the answer to the restart offer
// (only /R restarts; an unattended run without it leaves the restart to
// whoever reads the exit code).
TEST(ParseCommandLine, EachModeSaysWhatTheRunShowsAndAnswers)
{
    const struct {
        CommandMode mode;
        bool work, unattended, usage;
        int restart;
    } cases[] = {
        {CMD_DIALOG, true, false, false, IDCANCEL},
        {CMD_SILENT, true, true, false, IDCANCEL},
        {CMD_SILENT_RESTART, true, true, false, IDOK},
        {CMD_USAGE, false, false, true, IDCANCEL},
        {CMD_BAD, false, false, true, IDCANCEL},
        {CMD_BAD_SILENT, false, false, false, IDCANCEL},
    };
    for (const auto& c : cases) {
        CommandLine line = {c.mode};
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(c.work, line.RunsWork());
        EXPECT_EQ(c.unattended, line.Unattended());
        EXPECT_EQ(c.usage, line.ShowsUsage());
        EXPECT_EQ(c.restart, line.RestartAnswer());
    }
}

TEST(ExitCodeFor, TheOutcomeOnlyUnderSAndNotUnderstoodAlways5)
{
    const Outcome outcomes[] = {OUTCOME_REMOVED,  OUTCOME_REMOVED_RESTART, OUTCOME_NOT_INSTALLED,
                                OUTCOME_LEFT_NT5, OUTCOME_LEFT_WIN9X,      OUTCOME_NOT_SERVED};
    // The codes a batch file tests, in the order of the outcomes above.
    const int silent[] = {0, 3, 1, 2, 2, 4};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(outcomes[i]);
        EXPECT_EQ(silent[i], ExitCodeFor(CommandLine{CMD_SILENT}, outcomes[i]));
        EXPECT_EQ(silent[i], ExitCodeFor(CommandLine{CMD_SILENT_RESTART}, outcomes[i]));
        // Without switches the exit status carries no result, as before.
        EXPECT_EQ(0, ExitCodeFor(CommandLine{CMD_DIALOG}, outcomes[i]));
        EXPECT_EQ(0, ExitCodeFor(CommandLine{CMD_USAGE}, outcomes[i]));
        EXPECT_EQ(5, ExitCodeFor(CommandLine{CMD_BAD}, outcomes[i]));
        EXPECT_EQ(5, ExitCodeFor(CommandLine{CMD_BAD_SILENT}, outcomes[i]));
    }
}

// The line is read once, into a buffer of its own size; one that does not
// fit is refused with no box, since its /S may be past the part that fits.
TEST(ReadCommandLine, ReadsOnceAndRefusesALineTooLongWithNoBox)
{
    // Exactly room for it and its zero.
    const std::string fits = "/S" + std::string(kCommandLineSize - 5, ' ') + "/R";
    const struct {
        std::string args;
        CommandMode mode;
    } cases[] = {
        {"", CMD_DIALOG},
        {" -s\t-R", CMD_SILENT_RESTART},
        {"/X", CMD_BAD},
        {fits, CMD_SILENT_RESTART},
        {fits + " ", CMD_BAD_SILENT},
        {std::string(kCommandLineSize, ' '), CMD_BAD_SILENT},
        {"/?" + std::string(4000, '\t'), CMD_BAD_SILENT},
        {std::string(2000, 'x') + " /S", CMD_BAD_SILENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        sim::Machine m;
        sim::Scope scope(m);
        m.commandArguments = c.args;
        EXPECT_EQ(c.mode, ReadCommandLine().mode);
        ASSERT_EQ(1u, m.ops.size());
        EXPECT_EQ("GetCommandLine", m.ops[0].call);
    }
}

} // namespace
