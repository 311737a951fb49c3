// The program's message texts as the Shift-JIS (code page 932) bytes the
// ANSI calls must receive, encoded independently of the compiler's
// -fexec-charset from the UTF-8 texts shown beside them.
#pragma once

#include <string>
#include <vector>

#include "leftovers_text.h"

namespace sjis
{

// T: "KR420-BDX For USB アンインストーラ"
const std::string kCaption("\x4b\x52\x34\x32\x30\x2d\x42\x44\x58\x20\x46\x6f\x72\x20\x55\x53"
                           "\x42\x20\x83\x41\x83\x93\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5b"
                           "\x83\x89",
                           34);

// M1: "KR420-BDX for USB が削除されました。"
const std::string kRemoved("\x4b\x52\x34\x32\x30\x2d\x42\x44\x58\x20\x66\x6f\x72\x20\x55\x53"
                           "\x42\x20\x82\xaa\x8d\xed\x8f\x9c\x82\xb3\x82\xea\x82\xdc\x82\xb5"
                           "\x82\xbd\x81\x42",
                           36);

// M2: "KR420-BDX for USB が削除されました。\r\n システムを再起動してください。"
const std::string kRemovedRestart("\x4b\x52\x34\x32\x30\x2d\x42\x44\x58\x20\x66\x6f\x72\x20\x55\x53"
                                  "\x42\x20\x82\xaa\x8d\xed\x8f\x9c\x82\xb3\x82\xea\x82\xdc\x82\xb5"
                                  "\x82\xbd\x81\x42\x0d\x0a\x20\x83\x56\x83\x58\x83\x65\x83\x80\x82"
                                  "\xf0\x8d\xc4\x8b\x4e\x93\xae\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82"
                                  "\xb3\x82\xa2\x81\x42",
                                  69);

// M3: "KR420-BDX for USB がインストールされていません。"
const std::string kNotInstalled("\x4b\x52\x34\x32\x30\x2d\x42\x44\x58\x20\x66\x6f\x72\x20\x55\x53"
                                "\x42\x20\x82\xaa\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5b\x83\x8b"
                                "\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42",
                                48);

// M4, its first line: "KR420-BDX for USB を削除できませんでした。"
const std::string kNotRemoved("\x4b\x52\x34\x32\x30\x2d\x42\x44\x58\x20\x66\x6f\x72\x20\x55\x53"
                              "\x42\x20\x82\xf0\x8d\xed\x8f\x9c\x82\xc5\x82\xab\x82\xdc\x82\xb9"
                              "\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42",
                              42);

// M4, its advice in three lines, each broken after a "、":
// "管理者としてログオンし、" "これらを使っているプログラムを終了してから、"
// "もう一度実行してください。"
const std::string
    kNotRemovedAdvice("\x8a\xc7\x97\x9d\x8e\xd2\x82\xc6\x82\xb5\x82\xc4\x83\x8d\x83\x4f"
                      "\x83\x49\x83\x93\x82\xb5\x81\x41\r\n"
                      "\x82\xb1\x82\xea\x82\xe7\x82\xf0\x8e\x67\x82\xc1\x82\xc4\x82\xa2"
                      "\x82\xe9\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xf0\x8f\x49"
                      "\x97\xb9\x82\xb5\x82\xc4\x82\xa9\x82\xe7\x81\x41\r\n"
                      "\x82\xe0\x82\xa4\x88\xea\x93\x78\x8e\xc0\x8d\x73\x82\xb5\x82\xc4"
                      "\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42",
                      24 + 2 + 44 + 2 + 26);

// M5, first line: "KR420-BDX for USB の一部を削除できませんでした。"
const std::string kPartlyRemoved("\x4b\x52\x34\x32\x30\x2d\x42\x44\x58\x20\x66\x6f\x72\x20\x55\x53"
                                 "\x42\x20\x82\xcc\x88\xea\x95\x94\x82\xf0\x8d\xed\x8f\x9c\x82\xc5"
                                 "\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42",
                                 48);

// M4 and M5: the mark before each item named, "・"
const std::string kItem("\x81\x45", 2);

// M4 and M5, the count of items not named (%u): "ほか %u 件"
const std::string kMoreLeftFormat("\x82\xd9\x82\xa9\x20\x25\x75\x20\x8c\x8f", 10);

// M5, its advice in two lines, the first broken after its "、":
// "これらを使っているプログラムを終了するか、"
// "Windows を再起動してから、もう一度実行してください。"
const std::string
    kPartlyRemovedAdvice("\x82\xb1\x82\xea\x82\xe7\x82\xf0\x8e\x67\x82\xc1\x82\xc4\x82\xa2"
                         "\x82\xe9\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xf0\x8f\x49"
                         "\x97\xb9\x82\xb7\x82\xe9\x82\xa9\x81\x41\r\n"
                         "\x57\x69\x6e\x64\x6f\x77\x73\x20\x82\xf0\x8d\xc4\x8b\x4e\x93\xae"
                         "\x82\xb5\x82\xc4\x82\xa9\x82\xe7\x81\x41\x82\xe0\x82\xa4\x88\xea"
                         "\x93\x78\x8e\xc0\x8d\x73\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3"
                         "\x82\xa2\x81\x42",
                         42 + 2 + 52);

inline std::string PartlyRemoved(const std::vector<std::string>& items, unsigned notNamed = 0)
{
    return LeftoversText(kPartlyRemoved, items, notNamed, kPartlyRemovedAdvice, kItem,
                         kMoreLeftFormat);
}

inline std::string NotRemoved(const std::vector<std::string>& items, unsigned notNamed = 0)
{
    return LeftoversText(kNotRemoved, items, notNamed, kNotRemovedAdvice, kItem, kMoreLeftFormat);
}

} // namespace sjis
