// The language of the run: on code page 932 the Japanese texts, on any
// other the English ones, with the same flow, boxes, styles and answers; and
// the dialog built from the template of the code page's language, for every
// language of res/lang/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/uninst_dlg.h"
#include "tests/sim/sim_machine.h"
#include "tests/support/box_texts.h"
#include "tests/support/press.h"
#include "tests/support/win9x_machine.h"

namespace
{

using namespace win9x;

void Win98Vxd(sim::Machine& m)
{
    SeedBystanders(m);
    SeedVxdInstall(m);
}

// The product is seeded first because the hold is set on a file that must already be there. Held
// with no sharing, the INF cannot be deleted, so the box is M5 naming this one path.
void Win98VxdUsbInfHeld(sim::Machine& m)
{
    Win98Vxd(m);
    m.FindFile(kF3)->heldOpen = true;
}

void Win98Clean(sim::Machine& m)
{
    SeedBystanders(m);
}

const char kXpOem[] = "C:\\WINDOWS\\inf\\oem4.inf";

// The machine starts out as Windows 98, so the XP seeds set the version themselves. The product's
// description in the [Strings] text is what makes this copy match.
void XpOemCopy(sim::Machine& m)
{
    m.version = winver::kWinXp;
    m.AddFile(kXpOem, "[Strings]\r\nDevDesc=\"KR420-BDX USB Port Adapter\"\r\n");
}

// Other programs may still read the copy, so it is matched as the product's, but its deletion
// fails: that leads to M4. Held with no sharing, it could not be read and would not be matched at
// all.
void XpOemCopyInUse(sim::Machine& m)
{
    XpOemCopy(m);
    m.FindFile(kXpOem)->heldSharingRead = true;
}

void XpClean(sim::Machine& m)
{
    m.version = winver::kWinXp;
}

// What one run leaves to compare, copied out because the simulated machine ends with the function
// that ran it.
struct Outcome {
    std::vector<std::string> writes;
    std::vector<sim::MessageBoxCall> boxes;
    bool dialogClosed;
    int restartRequests;
};

// Each call seeds a machine of its own, so nothing a first run deleted is missing in the second.
// The press itself is the global function of the same name, which needs the leading :: because
// this one hides it.
Outcome PressYes(void (*seed)(sim::Machine&), OsKind osKind, UINT codePage,
                 const std::vector<int>& answers)
{
    sim::Machine m;
    sim::Scope scope(m);
    seed(m);
    // Must be set before the press: the dialog takes its language from the code page when it is
    // built.
    m.ansiCodePage = codePage;
    m.boxAnswers.assign(answers.begin(), answers.end());
    ::PressYes(osKind);
    return {m.Writes(), m.boxes, m.dialogClosed, m.restartRequests};
}

TEST(Language, EveryBoxInEnglishWhereTheCodePageIsNotJapanese)
{
    const struct {
        const char* name;
        OsKind osKind;
        void (*seed)(sim::Machine&);
        // Answers for the box, in order; left empty where the box offers nothing but OK.
        std::vector<int> answers;
        std::string japanese, english;
    } cases[] = {
        {"M2, OK restarts",
         OS_WIN9X,
         Win98Vxd,
         {IDOK},
         sjis::kRemovedRestart,
         english::kRemovedRestart},
        {"M2, Cancel does not",
         OS_WIN9X,
         Win98Vxd,
         {IDCANCEL},
         sjis::kRemovedRestart,
         english::kRemovedRestart},
        {"M3 on Windows 98", OS_WIN9X, Win98Clean, {}, sjis::kNotInstalled, english::kNotInstalled},
        {"M5",
         OS_WIN9X,
         Win98VxdUsbInfHeld,
         {},
         sjis::PartlyRemoved({kF3}),
         english::PartlyRemoved({kF3})},
        {"M1", OS_NT5, XpOemCopy, {}, sjis::kRemoved, english::kRemoved},
        {"M3 on XP", OS_NT5, XpClean, {}, sjis::kNotInstalled, english::kNotInstalled},
        {"M4",
         OS_NT5,
         XpOemCopyInUse,
         {},
         sjis::NotRemoved({kXpOem}),
         english::NotRemoved({kXpOem})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both runs start from the same seed and get the same answers, so the code page is the one
        // difference between them.
        const Outcome ja = PressYes(c.seed, c.osKind, sjis::kCodePage, c.answers);
        const Outcome en = PressYes(c.seed, c.osKind, english::kCodePage, c.answers);
        // The texts below index the first box, so a run with no box must stop here.
        ASSERT_EQ(1u, ja.boxes.size());
        ASSERT_EQ(1u, en.boxes.size());
        EXPECT_EQ(c.japanese, ja.boxes[0].text);
        EXPECT_EQ(sjis::kCaption, ja.boxes[0].caption);
        EXPECT_EQ(c.english, en.boxes[0].text);
        EXPECT_EQ(english::kCaption, en.boxes[0].caption);
        // The language changes nothing else.
        EXPECT_EQ(ja.boxes[0].style, en.boxes[0].style);
        EXPECT_EQ(ja.boxes[0].dialogClosedBefore, en.boxes[0].dialogClosedBefore);
        EXPECT_EQ(ja.writes, en.writes);
        EXPECT_EQ(ja.dialogClosed, en.dialogClosed);
        // The runs are compared with each other: in the M2 rows, OK must lead to as many restart
        // requests in English as in Japanese, and so must Cancel.
        EXPECT_EQ(ja.restartRequests, en.restartRequests);
    }
}

// The dialog as Windows builds it from template 102 of this test program
// (the program's own resources, every language linked in as in the exe),
// read once OnInitDialog has run; it ends before it shows.
class DialogSeen : public CUninstallDlg
{
public:
    struct Control {
        int id;
        std::wstring text;
        LONG top;
    };
    std::wstring caption;
    // Sorted by window class: whatever is not a button lands in statics, so the tests' count of
    // two also notices a stray control of another class.
    std::vector<Control> buttons, statics;

    BOOL OnInitDialog() override
    {
        BOOL r = CUninstallDlg::OnInitDialog();
        caption = Text(m_hWnd);
        for (HWND h = GetWindow(m_hWnd, GW_CHILD); h != NULL; h = GetWindow(h, GW_HWNDNEXT)) {
            char cls[32];
            GetClassNameA(h, cls, sizeof(cls));
            RECT rc;
            GetWindowRect(h, &rc);
            // The mask keeps the low 16 bits, so an id of -1 reads as 65535, while IDOK stays 1.
            // The top is in screen coordinates, good only for comparing controls of one dialog.
            Control c = {GetDlgCtrlID(h) & 0xFFFF, Text(h), rc.top};
            (lstrcmpiA(cls, "Button") == 0 ? buttons : statics).push_back(c);
        }
        // Ended during its initialisation, the dialog never shows or waits for a user. IDCANCEL
        // becomes the result of DoModal, which the tests check before they trust what was read.
        EndDialog(IDCANCEL);
        return r;
    }

private:
    static std::wstring Text(HWND h)
    {
        // Room for 255 characters and the terminator; a longer text would be cut and then fail the
        // comparison.
        wchar_t buf[256];
        int n = GetWindowTextW(h, buf, 256);
        return std::wstring(buf, n > 0 ? n : 0);
    }
};

TEST(Language, TheDialogSpeaksTheLanguageOfTheCodePage)
{
    for (const lang::Texts& c : lang::kAll) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        sim::Scope scope(m);
        // Set before the dialog object exists, since its construction reads the code page.
        m.ansiCodePage = c.codePage;
        DialogSeen dlg;
        ASSERT_EQ(IDCANCEL, dlg.DoModal()) << "the dialog is built from template 102";
        EXPECT_EQ(*c.wideCaption, dlg.caption);
        ASSERT_EQ(2u, dlg.buttons.size());
        for (const DialogSeen::Control& b : dlg.buttons)
            EXPECT_EQ(b.id == IDOK ? *c.wideYes : *c.wideNo, b.text) << "button " << b.id;
        // The two lines by where they stand, the product's name above.
        ASSERT_EQ(2u, dlg.statics.size());
        // The order of the child windows says nothing about where they stand, so a copy is sorted
        // by top edge: with tops 60 and 40, the line at 40 comes first and must be the
        // confirmation.
        std::vector<DialogSeen::Control> lines = dlg.statics;
        std::sort(lines.begin(), lines.end(),
                  [](const DialogSeen::Control& a, const DialogSeen::Control& b) {
                      return a.top < b.top;
                  });
        EXPECT_EQ(*c.wideConfirm, lines[0].text);
        EXPECT_EQ(*c.wideQuestion, lines[1].text);
        EXPECT_EQ(OS_WIN9X, dlg.m_nOsKind) << "the simulated Windows 98 is classified as ever";
    }
}

// A Chinese, Korean or Cyrillic Windows gets the dialog of every other code
// page, not the Japanese one it cannot show.
TEST(Language, ACodePageNoLanguageClaimsGetsTheLastLanguagesDialog)
{
    // The table itself says which entry serves the remaining code pages, so the test names no
    // language.
    const lang::Texts* everyOther = nullptr;
    std::vector<UINT> claimed;
    for (const lang::Texts& l : lang::kAll) {
        if (l.everyOtherCodePage)
            everyOther = &l;
        else
            claimed.push_back(l.codePage);
    }
    ASSERT_NE(nullptr, everyOther);
    for (UINT codePage : {936u, 949u, 1251u}) {
        // A code page that gets a language of its own drops out here: were 949 claimed, 936 and
        // 1251 would still be tried.
        if (std::find(claimed.begin(), claimed.end(), codePage) != claimed.end())
            continue;
        SCOPED_TRACE(codePage);
        sim::Machine m;
        sim::Scope scope(m);
        m.ansiCodePage = codePage;
        DialogSeen dlg;
        ASSERT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ(*everyOther->wideCaption, dlg.caption);
        ASSERT_EQ(2u, dlg.statics.size());
        // The lines are not sorted here, so the confirmation may be either of the two.
        EXPECT_TRUE(dlg.statics[0].text == *everyOther->wideConfirm ||
                    dlg.statics[1].text == *everyOther->wideConfirm);
    }
}

} // namespace
