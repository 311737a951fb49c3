// Where the Win32 host finds the arguments in GetCommandLineA's line: after
// the program's name as each kind of starter writes it.
#include <gtest/gtest.h>

#include <string>

#include "host/win32/command_tail.h"

namespace
{

TEST(CommandTail, SkipsTheProgramsNameQuotedOrNot)
{
    const struct {
        const char* line;
        const char* args;
    } cases[] = {
        {"\"C:\\Program Files\\KR420\\KR420Uninst.exe\" /S", "/S"},
        {"\"C:\\Program Files\\KR420\\KR420Uninst.exe\"", ""},
        {"\"C:\\KR420\\KR420Uninst.exe\"/S", "/S"},
        {"C:\\KR420\\KR420UN~1.EXE /s /r", "/s /r"},
        {"KR420Uninst /S", "/S"},
        {"KR420Uninst.exe\t \t/S  ", "/S  "},
        {"KR420Uninst.exe", ""},
        {"KR420Uninst.exe   ", ""},
        {"", ""},
        {"\"KR420Uninst.exe\"\t-S", "-S"},
        // An unclosed quote: all of it is the name.
        {"\"C:\\KR 420\\KR420Uninst.exe /S", ""},
        // A Japanese path with a blank: ソフト 表, whose trail bytes are 0x5C
        // and 0x74, none of them a quote or a blank.
        {"\"C:\\\x83\x5c\x83\x74\x83\x67 \x95\x5c\\KR420Uninst.exe\" /S /R", "/S /R"},
        {"C:\\\x83\x5c\x83\x74\x83\x67\\KR420Uninst.exe /?", "/?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.args), CommandTail(c.line)) << "[" << c.line << "]";
}

} // namespace
