// Compiled with -fexec-charset=CP932: the literals below reach the program as
// Shift-JIS bytes. The Japanese messages spell "for USB", the caption "For
// USB"; in English a lower-case "for" beside the caption's "For" reads as a
// typo, so every English text spells "For USB".
#include "messages.h"

// Japanese. The dialog's own texts are those of its template (res/).
const char g_szCaption[] = "KR420-BDX For USB アンインストーラ";
const char g_szRemoved[] = "KR420-BDX for USB が削除されました。";
const char g_szRemovedRestart[] =
    "KR420-BDX for USB が削除されました。\r\n システムを再起動してください。";
const char g_szNotInstalled[] = "KR420-BDX for USB がインストールされていません。";
const char g_szNotRemoved[] = "KR420-BDX for USB を削除できませんでした。";
// A message box breaks a line too wide for it wherever the room ends, inside
// a word too (Japanese puts no blanks between words): the advice is broken
// after a "、" by the program itself.
const char g_szNotRemovedAdvice[] = "管理者としてログオンし、\r\n"
                                    "これらを使っているプログラムを終了してから、\r\n"
                                    "もう一度実行してください。";
const char g_szPartlyRemoved[] = "KR420-BDX for USB の一部を削除できませんでした。";
const char g_szPartlyRemovedAdvice[] = "これらを使っているプログラムを終了するか、\r\n"
                                       "Windows を再起動してから、もう一度実行してください。";
// A path too long for the box goes on at the margin: the mark tells the
// next item from the rest of a path.
const char g_szItem[] = "・";
const char g_szMoreLeft[] = "ほか %u 件";

const TextTable g_japaneseTexts = {
    g_szCaption,
    {NULL, NULL, NULL, NULL},
    g_szRemoved,
    g_szRemovedRestart,
    g_szNotInstalled,
    g_szNotRemoved,
    g_szNotRemovedAdvice,
    g_szPartlyRemoved,
    g_szPartlyRemovedAdvice,
    g_szItem,
    g_szMoreLeft,
};

// English, in ASCII.
const TextTable g_englishTexts = {
    "KR420-BDX For USB Uninstaller",
    {"Yes", "No", "KR420-BDX For USB will be removed.", "Do you want to continue?"},
    "KR420-BDX For USB has been removed.",
    // Cancel leaves the restart to the user: the first sentence says it is
    // still needed, whichever button is pressed.
    "KR420-BDX For USB has been removed.\r\nRestart Windows to finish. Click OK to restart now.",
    "KR420-BDX For USB is not installed.",
    "KR420-BDX For USB could not be removed.",
    "Log on as an administrator, close the programs that use these files, and run this program "
    "again.",
    "Some parts of KR420-BDX For USB could not be removed.",
    "Close the programs that use these items, or restart Windows, and run this program again.",
    "- ",
    "and %u more",
};

const TextTable& TextsForCodePage(UINT nCodePage)
{
    // 932 is Shift-JIS, the one code page that shows the Japanese table.
    return nCodePage == 932 ? g_japaneseTexts : g_englishTexts;
}

// --- The usage box (/?), one text per language ----------------------------
// Shown with the caption of the language's table. Lines are short and set
// apart by blanks, not tabs: a box's proportional font lines up no column,
// and the switches and digits are all of one width anyway.

const char g_szUsage[] = "KR420Uninst.exe [/S [/R] | /?]\r\n"
                         "\r\n"
                         "  /S  何も表示しないで削除します。\r\n"
                         "  /R  /S と一緒に指定すると、必要なときに再起動します。\r\n"
                         "  /?  この説明を表示します。\r\n"
                         "\r\n"
                         "終了コード（ERRORLEVEL）\r\n"
                         "  0  削除しました。\r\n"
                         "  1  インストールされていません。\r\n"
                         "  2  一部を削除できませんでした。\r\n"
                         "  3  削除しました。再起動が必要です。\r\n"
                         "  4  この Windows には対応していません。\r\n"
                         "  5  コマンド ラインが正しくありません。";

const char g_szUsageEnglish[] = "KR420Uninst.exe [/S [/R] | /?]\r\n"
                                "\r\n"
                                "  /S  Remove it without showing anything.\r\n"
                                "  /R  With /S: restart Windows when the removal needs it.\r\n"
                                "  /?  Show this help.\r\n"
                                "\r\n"
                                "Exit codes (ERRORLEVEL)\r\n"
                                "  0  Removed.\r\n"
                                "  1  Not installed.\r\n"
                                "  2  Some parts could not be removed.\r\n"
                                "  3  Removed; Windows must restart to finish.\r\n"
                                "  4  This version of Windows is not supported.\r\n"
                                "  5  The command line was not understood.";

const char* UsageTextForCodePage(UINT nCodePage)
{
    // The language of the caption beside it: the one TextsForCodePage picks.
    return &TextsForCodePage(nCodePage) == &g_japaneseTexts ? g_szUsage : g_szUsageEnglish;
}
