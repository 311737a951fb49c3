// The program's texts where the ANSI code page is not 932: English, in
// ASCII, the same bytes on every code page.
#pragma once

#include <string>
#include <vector>

#include "leftovers_text.h"

namespace english
{

const std::string kCaption = "KR420-BDX For USB Uninstaller";
const std::string kConfirm = "KR420-BDX For USB will be removed.";
const std::string kQuestion = "Do you want to continue?";
const std::string kYes = "Yes";
const std::string kNo = "No";
const std::string kRemoved = "KR420-BDX for USB has been removed.";                         // M1
// Built from kRemoved when the program starts, so it has to stay below it: constants in one source
// file are initialized in order.
const std::string kRemovedRestart = kRemoved + "\r\n" + "Click OK to restart Windows now."; // M2
const std::string kNotInstalled = "KR420-BDX for USB is not installed.";                    // M3
const std::string kNotRemoved = "KR420-BDX for USB could not be removed.";                  // M4
// The two literals join with nothing between them, so the space before the closing quote is
// needed.
const std::string kNotRemovedAdvice = "Log on as an administrator, close the programs that use "
                                      "these files, and run this program again.";
const std::string kPartlyRemoved = "Part of KR420-BDX for USB could not be removed."; // M5
const std::string kPartlyRemovedAdvice = "Close the programs that use these items, or restart "
                                         "Windows, and run this program again.";
const std::string kItem = "- ";
// Takes one unsigned number: 3 gives "and 3 more".
const std::string kMoreLeftFormat = "and %u more";

// Five of the arguments have string types, so two swapped texts could still compile; keep the
// order the same as in NotRemoved.
inline std::string PartlyRemoved(const std::vector<std::string>& items, unsigned notNamed = 0)
{
    return LeftoversText(kPartlyRemoved, items, notNamed, kPartlyRemovedAdvice, kItem,
                         kMoreLeftFormat);
}

// Differs from PartlyRemoved only in its opening sentence and advice; the item prefix and the
// count format are shared.
inline std::string NotRemoved(const std::vector<std::string>& items, unsigned notNamed = 0)
{
    return LeftoversText(kNotRemoved, items, notNamed, kNotRemovedAdvice, kItem, kMoreLeftFormat);
}

} // namespace english
