// What one run of the work came to: the flow finds it once, and both the
// box the user reads and the exit code a batch file tests are taken from it.
#pragma once

enum Outcome {
    OUTCOME_NOT_SERVED,      // a Windows the program does not serve: nothing done
    OUTCOME_NOT_INSTALLED,   // nothing of the product there (M3)
    OUTCOME_REMOVED,         // 2000/XP: every file gone (M1)
    OUTCOME_REMOVED_RESTART, // 95/98/Me: everything gone, a restart needed (M2)
    OUTCOME_LEFT_NT5,        // 2000/XP: some of it stays (M4)
    OUTCOME_LEFT_WIN9X,      // 95/98/Me: some of it stays (M5)
};
