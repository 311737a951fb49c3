// Compiled with -fexec-charset=CP932: the literals below reach the program as
// Shift-JIS bytes. The messages spell "for USB", the caption "For USB".
#include "messages.h"

const char g_szCaption[] = "KR420-BDX For USB アンインストーラ";
const char g_szRemoved[] = "KR420-BDX for USB が削除されました。";
const char g_szRemovedRestart[] =
    "KR420-BDX for USB が削除されました。\r\n システムを再起動してください。";
const char g_szNotInstalled[] = "KR420-BDX for USB がインストールされていません。";
const char g_szNotRemoved[] = "KR420-BDX for USB を削除できませんでした。";
const char g_szNotRemovedLast[] = " 管理者としてログオンし、これらを使っているプログラムを終了して"
                                  "から、もう一度実行してください。";
const char g_szPartlyRemoved[] = "KR420-BDX for USB の一部を削除できませんでした。";
const char g_szMoreLeft[] = " ほか %u 件";
const char g_szPartlyRemovedLast[] = " これらを使っているプログラムを終了するか、Windows "
                                     "を再起動してから、もう一度実行してください。";
