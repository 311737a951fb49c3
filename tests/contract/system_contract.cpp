// The system calls: the version the host kind is taken from, the Windows and
// system directories every path is built on, and IsTextUnicode on the kinds
// of INF text detection reads.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "scratch.h"
#include "tests/support/fold.h"
#include "tests/support/text.h"

namespace contract
{
namespace
{

TEST_F(HostContract, VersionIsTheOneTheMachineWasStartedAs)
{
    DWORD expected = S().StartedAs();
    if (expected == 0)
        GTEST_SKIP() << "KR420_WINVER does not name the Windows version of this run";
    DWORD v = HostGetVersion();
    EXPECT_EQ(expected, v) << std::hex << v;
    // The fields callers take apart.
    EXPECT_EQ(expected & 0xFF, v & 0xFF) << "major version";
    EXPECT_EQ((expected >> 8) & 0xFF, (v >> 8) & 0xFF) << "minor version";
    EXPECT_EQ(expected & 0x80000000u, v & 0x80000000u) << "bit 31";
}

typedef UINT (*DirectoryCall)(char*, UINT);

struct DirectoryCase {
    const char* name;
    DirectoryCall call;
};

const DirectoryCase kDirectories[] = {
    {"Windows directory", HostGetWindowsDirectory},
    {"system directory", HostGetSystemDirectory},
};

TEST_F(HostContract, DirectoriesHaveNoTrailingBackslashAndRefuseSmallBuffers)
{
    for (const DirectoryCase& d : kDirectories) {
        SCOPED_TRACE(d.name);
        char buf[MAX_PATH];
        std::memset(buf, 'x', sizeof(buf));
        UINT n = d.call(buf, sizeof(buf));
        ASSERT_GE(n, 3u);
        ASSERT_LT(n, sizeof(buf));
        EXPECT_EQ(n, std::strlen(buf));
        EXPECT_EQ(':', buf[1]) << buf;
        EXPECT_EQ('\\', buf[2]) << buf;
        EXPECT_NE('\\', buf[n - 1]) << buf;
        const std::string dir = buf;

        // Exactly room for the text and its zero: it fits.
        std::memset(buf, 'x', sizeof(buf));
        EXPECT_EQ(n, d.call(buf, n + 1));
        EXPECT_EQ(dir, std::string(buf));
        // One byte less, or far less: a return of the buffer size or more.
        const UINT small[] = {n, n / 2, 1};
        for (UINT cb : small)
            EXPECT_GE(d.call(buf, cb), cb) << "buffer of " << cb;
    }

    // The system directory lies in the Windows directory on both lines.
    char windows[MAX_PATH], system[MAX_PATH];
    UINT nw = HostGetWindowsDirectory(windows, sizeof(windows));
    ASSERT_GT(HostGetSystemDirectory(system, sizeof(system)), nw);
    EXPECT_EQ(0, _strnicmp(windows, system, nw)) << windows << " / " << system;
    EXPECT_EQ('\\', system[nw]);
}

using text::Utf16;

using fold::LowerAZ;
using text::Utf16Be;

std::string WithParity(std::string s, bool odd)
{
    if ((s.size() % 2 == 1) != odd)
        s += ";";
    return s;
}

const wchar_t kWideInf[] = L"[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Ports\r\n"
                           L"[Strings]\r\nDesc=\"KR420-BDX USB Port Adapter\"\r\n";
const wchar_t kWideJapaneseInf[] =
    L"[Version]\r\nSignature=\"$Windows NT$\"\r\n[Strings]\r\n"
    L"Mfg=\"ワールド\"\r\nDesc=\"KR420-BDX USB ポート アダプタ\"\r\n";
const char kAnsiInf[] = "[Version]\r\nSignature=\"$CHICAGO$\"\r\nClass=Ports\r\n"
                        "[Strings]\r\nDesc=\"KR420-BDX USB Port Adapter\"\r\n";
// The same with its strings in Shift-JIS, as Japanese INF files are written.
const char kShiftJisInf[] = "[Version]\r\nSignature=\"$CHICAGO$\"\r\n[Strings]\r\n"
                            "Mfg=\"\x83\x8f\x81\x5b\x83\x8b\x83\x68\"\r\n"
                            "Desc=\"KR420-BDX USB \x83\x7c\x81\x5b\x83\x67 \x83\x41\x83\x5f"
                            "\x83\x76\x83\x5e\"\r\n";
// Japanese text only: every byte is high, none is zero.
const char kShiftJisOnly[] = "\x83\x8f\x81\x5b\x83\x8b\x83\x68\x82\xaa\x8d\xed\x8f\x9c\x82\xb3"
                             "\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81\x42";

struct TextCase {
    const char* what;
    std::string bytes;
    int unicode;
};

// The help file is looked for beside the program, by the program's own path.
TEST_F(HostContract, ModuleFileNameIsTheProgramsPathOrRefusesASmallBuffer)
{
    char path[MAX_PATH];
    std::memset(path, 'x', sizeof(path));
    DWORD n = HostGetModuleFileName(path, sizeof(path));
    ASSERT_GT(n, 4u);
    ASSERT_LT(n, sizeof(path));
    EXPECT_EQ('\0', path[n]);
    EXPECT_EQ(".exe", LowerAZ(std::string(path + n - 4)));
    EXPECT_EQ(':', path[1]) << path;

    char small[4];
    EXPECT_EQ(sizeof(small), HostGetModuleFileName(small, sizeof(small)));
}

// The words of a command line, split at blanks: Wine joins the arguments it
// is given with one blank, a batch file may put several or a tab.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        size_t end = line.find_first_of(" \t", i);
        if (end == std::string::npos)
            end = line.size();
        if (end > i)
            words.push_back(line.substr(i, end - i));
        i = end + 1;
    }
    return words;
}

// ctest starts the contract runs with the words of KR420_ARGUMENTS as their
// arguments (and a person may add a GoogleTest flag behind them); the
// simulated machine is started with the same.
TEST_F(HostContract, CommandLineIsTheArgumentsAfterTheProgramsName)
{
    char line[MAX_PATH];
    std::memset(line, 'x', sizeof(line));
    const DWORD n = HostGetCommandLine(line, sizeof(line));
    ASSERT_LT(n, sizeof(line));
    ASSERT_EQ(n, std::strlen(line));
    const std::string args = line;
    if (n != 0) {
        EXPECT_NE(' ', args[0]) << "the blanks after the name belong to no argument";
        EXPECT_NE('\t', args[0]);
    }
    char module[MAX_PATH];
    ASSERT_LT(HostGetModuleFileName(module, sizeof(module)), sizeof(module));
    const std::string exe = LowerAZ(module).substr(LowerAZ(module).rfind('\\') + 1);
    EXPECT_EQ(std::string::npos, LowerAZ(args).find(exe)) << args;

    const char* given = std::getenv("KR420_ARGUMENTS");
    if (given == nullptr)
        GTEST_SKIP() << "KR420_ARGUMENTS does not name the arguments of this run";
    const std::vector<std::string> expected = Words(given);
    ASSERT_FALSE(expected.empty()) << "a run with arguments checks the name's end";
    std::vector<std::string> words = Words(args);
    if (words.size() > expected.size())
        words.resize(expected.size());
    EXPECT_EQ(expected, words) << args;
}

// A line that does not fit is refused whole: the caller sees its length and
// an empty text, never its first part, and nothing past the buffer moves.
TEST_F(HostContract, CommandLineThatDoesNotFitIsNotHandedOverCut)
{
    char line[MAX_PATH];
    const DWORD n = HostGetCommandLine(line, sizeof(line));
    ASSERT_LT(n, sizeof(line));
    const std::string args = line;

    char buf[MAX_PATH + 8];
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(n, HostGetCommandLine(buf, n + 1)) << "exactly room for the text and its zero";
    EXPECT_EQ(args, std::string(buf));
    EXPECT_EQ('x', buf[n + 1]);

    for (DWORD cb : {n, n / 2, DWORD(1)}) {
        if (cb > n || (cb == 0 && n == 0))
            continue;
        SCOPED_TRACE(cb);
        std::memset(buf, 'x', sizeof(buf));
        EXPECT_EQ(n, HostGetCommandLine(buf, cb));
        EXPECT_EQ('\0', buf[0]);
        EXPECT_EQ(std::string(sizeof(buf) - cb, 'x'), std::string(buf + cb, sizeof(buf) - cb));
    }
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(n, HostGetCommandLine(buf, 0));
    EXPECT_EQ('x', buf[0]) << "a buffer of no bytes is not written";
}

TEST_F(HostContract, IsTextUnicodeOnTheTextsDetectionReads)
{
    const std::string wide = Utf16(kWideInf, false);
    const TextCase cases[] = {
        {"ANSI INF, even count", WithParity(kAnsiInf, false), 0},
        {"ANSI INF, odd count", WithParity(kAnsiInf, true), 0},
        {"Shift-JIS INF, even count", WithParity(kShiftJisInf, false), 0},
        {"Shift-JIS INF, odd count", WithParity(kShiftJisInf, true), 0},
        {"Shift-JIS text only", kShiftJisOnly, 0},
        {"UTF-16LE INF with BOM", Utf16(kWideInf, true), 1},
        {"UTF-16LE INF without BOM", wide, 1},
        {"UTF-16LE Japanese INF with BOM", Utf16(kWideJapaneseInf, true), 1},
        {"UTF-16LE Japanese INF without BOM", Utf16(kWideJapaneseInf, false), 1},
        {"UTF-16LE INF with BOM, odd count", Utf16(kWideInf, true).substr(0, wide.size() + 1), 0},
        {"UTF-16LE INF without BOM, odd count", wide.substr(0, wide.size() - 1), 0},
        {"UTF-16BE INF with its BOM", Utf16Be(kWideInf), 0},
        {"byte order mark alone", std::string("\xFF\xFE", 2), 1},
        {"1 byte", "[", 0},
        {"0 bytes", "", 0},
    };
    for (const TextCase& c : cases) {
        // A buffer of exactly the text's size, as detection allocates it.
        std::string copy = c.bytes;
        const void* p = copy.empty() ? static_cast<const void*>("") : copy.data();
        EXPECT_EQ(c.unicode, HostIsTextUnicode(p, static_cast<int>(copy.size())))
            << c.what << " (" << copy.size() << " bytes)";
    }
}

} // namespace
} // namespace contract
