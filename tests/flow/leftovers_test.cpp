// What the box says when something could not be deleted: each item once, as
// the user can find it, on a line of its own, the whole text even below a
// long Windows directory, only items that were there to begin with, and in
// the language the ANSI code page can show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/uninst_dlg.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/box_texts.h"
#include "tests/support/press.h"
#include "tests/support/win9x_machine.h"

namespace
{

using namespace win9x;

const std::string kHklm = "HKEY_LOCAL_MACHINE\\";

// Presses はい on Windows 98 and returns the one box's text; the box must be
// M5's kind, shown after the dialog closed, with no restart.
std::string LeftoversBox(sim::Machine& m)
{
    PressYes(OS_WIN9X);
    EXPECT_EQ(1u, m.boxes.size());
    if (m.boxes.size() != 1)
        return "";
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), m.boxes[0].style);
    EXPECT_TRUE(m.boxes[0].dialogClosedBefore);
    EXPECT_EQ(0, m.restartRequests);
    return m.boxes[0].text;
}

// Nine items left, on Windows 98 (M5) and on XP (M4), in Japanese and in
// English: the whole text, laid out here line by line as the user reads it,
// from the pieces of the tests' table of texts. Each item begins its own
// line with the mark and no blank, so that a path the box must wrap reads on
// as one; blank lines part the header, the items and the advice, which is
// broken after a "、" and never inside a word.
void NineLeftOnWin98(sim::Machine& m)
{
    SeedBystanders(m);
    SeedVxdInstall(m);
    for (const char* f : {kF6, kF7, kF8, kF9, kF3, kF4, kF1, kF2})
        m.FindFile(f)->heldOpen = true;
    m.DenyKey(kMapsys);
}

// Four OEM copies of the product and their .pnf files, and vrkhpusb.inf,
// held by a program that lets others read them: found, never deleted.
void NineLeftOnXp(sim::Machine& m)
{
    for (int n = 1; n <= 4; ++n) {
        const std::string oem = "C:\\WINDOWS\\inf\\oem" + std::to_string(n);
        m.AddFile(oem + ".inf", "[Strings]\r\nDesc=\"KR420-BDX USB Port Adapter\"\r\n")
            .heldSharingRead = true;
        m.AddFile(oem + ".pnf", "PNF").heldSharingRead = true;
    }
    m.AddFile(kF3, "[Version]\r\n").heldSharingRead = true;
}

TEST(Leftovers, NineItemsReadAsLinesInEitherLanguage)
{
    const std::vector<std::string> k98Items = {kF6, kF7, kF8, kF9, kHklm + kMapsys, kF3, kF4, kF1};
    const std::vector<std::string> kXpItems = {
        "C:\\WINDOWS\\inf\\oem1.inf", "C:\\WINDOWS\\inf\\oem1.pnf", "C:\\WINDOWS\\inf\\oem2.inf",
        "C:\\WINDOWS\\inf\\oem2.pnf", "C:\\WINDOWS\\inf\\oem3.inf", "C:\\WINDOWS\\inf\\oem3.pnf",
        "C:\\WINDOWS\\inf\\oem4.inf", "C:\\WINDOWS\\inf\\oem4.pnf"};
    // Each item on a line of its own behind the mark, then the count of the
    // rest: "ほか 1 件" or "and 1 more".
    auto marked = [](const std::vector<std::string>& items, const std::string& mark) {
        std::string r;
        for (const std::string& item : items)
            r += mark + item + "\r\n";
        return r;
    };
    auto oneMore = [](std::string format) { return format.replace(format.find("%u"), 2, "1"); };
    const struct {
        const char* name;
        OsKind osKind;
        void (*seed)(sim::Machine&);
        UINT codePage;
        std::string text;
    } cases[] = {
        {"M5 in Japanese", OS_WIN9X, NineLeftOnWin98, sjis::kCodePage,
         sjis::kPartlyRemoved + "\r\n\r\n" + marked(k98Items, sjis::kItem) +
             oneMore(sjis::kMoreLeftFormat) + "\r\n\r\n" + sjis::kPartlyRemovedAdvice},
        {"M5 in English", OS_WIN9X, NineLeftOnWin98, english::kCodePage,
         english::kPartlyRemoved + "\r\n\r\n" + marked(k98Items, english::kItem) +
             oneMore(english::kMoreLeftFormat) + "\r\n\r\n" + english::kPartlyRemovedAdvice},
        {"M4 in Japanese", OS_NT5, NineLeftOnXp, sjis::kCodePage,
         sjis::kNotRemoved + "\r\n\r\n" + marked(kXpItems, sjis::kItem) +
             oneMore(sjis::kMoreLeftFormat) + "\r\n\r\n" + sjis::kNotRemovedAdvice},
        {"M4 in English", OS_NT5, NineLeftOnXp, english::kCodePage,
         english::kNotRemoved + "\r\n\r\n" + marked(kXpItems, english::kItem) +
             oneMore(english::kMoreLeftFormat) + "\r\n\r\n" + english::kNotRemovedAdvice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        sim::Scope scope(m);
        c.seed(m);
        m.ansiCodePage = c.codePage;
        PressYes(c.osKind);
        ASSERT_EQ(1u, m.boxes.size());
        EXPECT_EQ(c.text, m.boxes[0].text);
        EXPECT_EQ(c.codePage == sjis::kCodePage ? sjis::kCaption : english::kCaption,
                  m.boxes[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), m.boxes[0].style);
        EXPECT_TRUE(m.boxes[0].dialogClosedBefore);
        EXPECT_EQ(0, m.restartRequests);
    }
}

// A key the removal tried that refuses to be opened and deleted itself, not
// only below it, is named as it is.
TEST(Win9xLeftovers, AKeyThatRefusesItselfIsNamed)
{
    for (const char* key : {kUsbEnum, kUsbModemEnum, kMapsys}) {
        SCOPED_TRACE(key);
        sim::Machine m;
        sim::Scope scope(m);
        SeedBystanders(m);
        SeedVxdInstall(m);
        m.DenyKey(key);
        EXPECT_EQ(sjis::PartlyRemoved({kHklm + key}), LeftoversBox(m));
        EXPECT_TRUE(m.KeyExists(key));
    }
}

// Ten items left below a Windows directory of 150 characters: eight named
// by their whole paths, two counted, and the last line, all of it.
TEST(Win9xLeftovers, ALongWindowsDirectoryIsShownWhole)
{
    sim::Machine m;
    sim::Scope scope(m);
    const std::string w = "C:\\" + std::string(147, 'W');
    m.windowsDir = w;
    m.systemDir = w + "\\SYSTEM";
    m.SetString(Instance(kUsbClass, 0), "DriverDesc", kProductDesc);
    m.SetString(Instance(kUsbClass, 0), "DeviceKey", "5&1A2B3C4D&0&1");
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&1", "Device", "VRKUSB.SYS");
    m.SetString(kMapsys, "ImagePath", "sysfmapr.sys");
    m.DenyKey(kMapsys);
    m.DenyKey(std::string(kUsbModemEnum) + "\\5&1A2B3C4D&0&1&0");
    std::vector<std::string> files;
    for (const char* row : {kF6, kF7, kF8, kF9, kF3, kF4, kF1, kF2})
        files.push_back(Below(w, row));
    for (const std::string& f : files)
        m.AddFile(f, "MZ").heldOpen = true;

    EXPECT_EQ(sjis::PartlyRemoved({files[0], files[1], files[2], files[3], kHklm + kMapsys,
                                   files[4], files[5], files[6]},
                                  2),
              LeftoversBox(m));
}

// Windows 95/98/Me may refuse even an open for no access to a file another
// program holds: the look after the removal asks for its attributes, so the
// file is still seen, and named, instead of being taken for gone.
TEST(Win9xLeftovers, AHeldFileThatRefusesEveryOpenIsStillSeen)
{
    sim::Machine m;
    sim::Scope scope(m);
    SeedBystanders(m);
    SeedVxdInstall(m);
    sim::File* f = m.FindFile(kF7);
    f->heldOpen = true;
    f->openDenied = true;
    EXPECT_EQ(sjis::PartlyRemoved({kF7}), LeftoversBox(m));
    EXPECT_TRUE(m.FileExists(kF7));
}

// A key that a step found was never there is neither looked at again after
// the removal nor tried again by the second sequence; one that a step
// deleted is not tried again either.
TEST(Win9xLeftovers, WhatAStepFoundGoneIsNotLookedAtAgain)
{
    sim::Machine m;
    sim::Scope scope(m);
    SeedBystanders(m);
    SeedVxdInstall(m);
    m.FindFile(kF3)->heldOpen = true; // so that the box comes after a look
    EXPECT_EQ(sjis::PartlyRemoved({kF3}), LeftoversBox(m));

    size_t deleteK8 = m.ops.size(), deletesK6 = 0, looksK8 = 0;
    for (size_t i = 0; i < m.ops.size(); ++i) {
        const sim::Op& op = m.ops[i];
        if (op.call == "RegDeleteTree" && op.path == kWdmModemEnum) {
            EXPECT_EQ(ERROR_FILE_NOT_FOUND, op.result);
            deleteK8 = i;
        }
        deletesK6 += op.call == "RegDeleteTree" && op.path == kUsbEnum;
        looksK8 += i > deleteK8 && op.path == kWdmModemEnum;
    }
    EXPECT_LT(deleteK8, m.ops.size()) << "K8 is tried";
    EXPECT_EQ(0u, looksK8) << "K8 was never there: nothing to look at";
    EXPECT_EQ(1u, deletesK6) << "the WDM sequence does not try K6 again";
}

// What is left but cannot be named (the log of what was tried had no room
// for it) is counted, wherever it comes among the named items: the box names
// exactly the named ones, in their order, and counts the rest.
TEST(Win9xLeftovers, WhatCannotBeNamedIsCountedWhereverItComes)
{
    const std::string key = "System\\CurrentControlSet\\Services\\Class\\Modem\\0000";
    const struct {
        const char* name;
        const char* adds; // u: unnamed, k: the key, f: file n, numbered from 1
        unsigned named;   // how many named items the box names, in order
        unsigned more;    // the count after them
    } cases[] = {
        {"unnamed first, then a key and a file", "ukf", 2, 1},
        {"two unnamed, then nine named", "uukffffffff", 8, 3},
        {"a key, unnamed, a file", "kuf", 2, 1},
        {"unnamed alone", "uu", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        sim::Scope scope(m);
        CUninstallDlg dlg;
        CLeftovers left;
        std::vector<std::string> items;
        std::vector<std::string> files;
        for (const char* a = c.adds; *a; ++a) {
            if (*a == 'u') {
                left.AddUnnamed();
            } else if (*a == 'k') {
                left.AddKey(key.c_str());
                items.push_back(kHklm + key);
            } else {
                files.push_back("C:\\WINDOWS\\inf\\left" + std::to_string(files.size() + 1) +
                                ".inf");
                left.AddFile(files.back().c_str());
                items.push_back(files.back());
            }
        }
        items.resize(c.named);
        char text[4096];
        ASSERT_TRUE(dlg.FormatLeftovers(text, sizeof(text), left, dlg.m_pTexts->pszPartlyRemoved,
                                        dlg.m_pTexts->pszPartlyRemovedAdvice));
        EXPECT_EQ(sjis::PartlyRemoved(items, c.more), text);
        EXPECT_EQ(strlen(c.adds), left.Count());
    }
}

} // namespace
