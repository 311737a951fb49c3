// When a message box may appear after the press: the host's decision played
// against scripted input on a clock of the test's own. Each script gives the
// moments input comes (presses, releases, repeats) and the spans a key is
// held; the box must wait until the input has been quiet for the quiet time
// and nothing is held, and no longer than the bound, and it must look often
// enough to throw away what comes.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "host/win32/input_quiet.h"

namespace
{

struct Span {
    DWORD from, to; // held down during [from, to)
};

struct Script {
    const char* name;
    DWORD pressed;             // GetTickCount at the press that started the work
    DWORD asked;               // ms after it, the box is asked for (the work has ended)
    DWORD quiet, bound;        // the double-click time and the longest wait
    std::vector<DWORD> inputs; // ms after the press
    std::vector<Span> held;    // ms after the press
};

// Input every 300 ms for as long as from..to, as a burst of clicks or a
// person who keeps typing.
std::vector<DWORD> Every(DWORD from, DWORD to, DWORD step)
{
    std::vector<DWORD> r;
    for (DWORD t = from; t <= to; t += step)
        r.push_back(t);
    return r;
}

// Autorepeat: a held key sends a press every 40 ms after a delay of 500 ms.
std::vector<DWORD> Repeats(Span s)
{
    std::vector<DWORD> r(1, s.from);
    for (DWORD t = s.from + 500; t < s.to; t += 40)
        r.push_back(t);
    r.push_back(s.to); // the release
    return r;
}

const Span kHeld3s = {0, 3000};
const Span kHeldLong = {0, 60000};
const Span kHeldMouse = {200, 1700}; // a button held: no repeats, no message

const Script kScripts[] = {
    {"a short work, no input after the press", 0, 30, 500, 10000, {}, {}},
    {"a long work, no input after the press", 0, 4000, 500, 10000, {}, {}},
    {"a double-click's second click", 0, 20, 500, 10000, {250}, {}},
    {"keys typed during a long work", 0, 4000, 500, 10000, {900, 1800, 2700}, {}},
    {"three clicks 300 ms apart", 0, 20, 500, 10000, Every(300, 600, 300), {}},
    {"four clicks 250 ms apart", 0, 20, 500, 10000, Every(250, 750, 250), {}},
    {"input every 300 ms for five seconds", 0, 20, 500, 10000, Every(300, 5100, 300), {}},
    {"Return held three seconds", 0, 20, 500, 10000, Repeats(kHeld3s), {kHeld3s}},
    {"a mouse button held, no messages while down", 0, 20, 500, 10000, {200, 1700}, {kHeldMouse}},
    {"a stuck key", 0, 20, 500, 10000, Repeats(kHeldLong), {kHeldLong}},
    {"a stuck key after a long work", 0, 7000, 500, 10000, Repeats(kHeldLong), {kHeldLong}},
    {"a long double-click time", 0, 20, 900, 10000, {850}, {}},
    // GetTickCount wraps to 0 at 512 ms after this press.
    {"tick count wraps during the wait", 0xFFFFFE00u, 256, 500, 10000, {384, 576}, {}},
};

bool HeldAt(const Script& s, DWORD t)
{
    for (const Span& h : s.held)
        if (t - s.pressed >= h.from && t - s.pressed < h.to)
            return true;
    return false;
}

struct Outcome {
    DWORD shown = 0;          // when the box appeared, ms after the press
    std::vector<DWORD> looks; // when the host looked at the input
};

// Plays the host's loop: a look, then the sleep it asks for, until it lets
// the box show. Input is seen at the first look at or after it comes.
Outcome Play(const Script& s)
{
    CInputQuiet quiet(s.pressed, s.pressed + s.asked, s.quiet, s.bound);
    Outcome o;
    DWORD now = s.pressed + s.asked;
    size_t next = 0; // the first input not yet seen
    std::vector<DWORD> inputs = s.inputs;
    std::sort(inputs.begin(), inputs.end());
    for (int guard = 0; guard < 100000; ++guard) {
        bool bInput = false;
        while (next < inputs.size() && inputs[next] <= now - s.pressed) {
            bInput = true;
            ++next;
        }
        o.looks.push_back(now - s.pressed);
        DWORD sleep = quiet.Look(now, bInput, HeldAt(s, now));
        if (sleep == 0) {
            o.shown = now - s.pressed;
            return o;
        }
        EXPECT_LE(sleep, static_cast<DWORD>(CInputQuiet::kLookEveryMs)) << s.name;
        now += sleep;
    }
    ADD_FAILURE() << s.name << ": the wait never ends";
    return o;
}

// The moment the host last saw the input change at or before t, or the
// press. Input that came during the work is seen at the first look, when
// the box is asked for; a held key counts for as long as it is held.
DWORD LastInputBy(const Script& s, DWORD t)
{
    DWORD last = 0;
    for (DWORD i : s.inputs)
        if (i <= t)
            last = std::max(last, std::max(i, s.asked));
    for (const Span& h : s.held)
        if (h.from <= t)
            last = std::max(last, std::min(t, h.to));
    return last;
}

TEST(InputQuiet, TheBoxWaitsForQuietAndNoMore)
{
    for (const Script& s : kScripts) {
        SCOPED_TRACE(s.name);
        Outcome o = Play(s);
        const DWORD boundEnds = s.asked + s.bound;
        ASSERT_GE(o.shown, s.asked);
        ASSERT_LE(o.shown, boundEnds) << "the bound ends the wait";
        if (o.shown == boundEnds)
            continue; // held back for as long as it may be: said below
        // Shown: nothing held, and quiet since the last input.
        EXPECT_FALSE(HeldAt(s, s.pressed + o.shown)) << "shown at " << o.shown;
        DWORD last = LastInputBy(s, o.shown);
        EXPECT_GE(o.shown - last, s.quiet) << "shown at " << o.shown << ", input at " << last;
        // And not much later than it might have been: within one look.
        EXPECT_LT(o.shown, std::max(s.asked, last + s.quiet) + CInputQuiet::kLookEveryMs + 1)
            << "shown at " << o.shown << ", input at " << last;
    }
}

TEST(InputQuiet, AStuckKeyIsHeldBackForTheBoundAlone)
{
    for (const Script& s : kScripts) {
        if (s.held.empty() || s.held.back().to < s.asked + s.bound)
            continue;
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.asked + s.bound, Play(s).shown);
    }
}

TEST(InputQuiet, InputKeepsComingEveryThreeHundredMilliseconds)
{
    // Whatever the burst's length, the box comes after its end, not during.
    for (DWORD until : {600u, 1500u, 4200u, 9000u}) {
        Script s = {"burst", 0, 20, 500, 10000, Every(300, until, 300), {}};
        Outcome o = Play(s);
        EXPECT_GE(o.shown, s.inputs.back() + s.quiet) << "burst until " << until;
    }
}

TEST(InputQuiet, EachInputIsLookedAtSoonAfterItComes)
{
    // The host throws input away only when it looks: during the wait, no
    // input stays unread longer than one sleep, and the last look is the
    // moment the box shows.
    for (const Script& s : kScripts) {
        SCOPED_TRACE(s.name);
        Outcome o = Play(s);
        ASSERT_FALSE(o.looks.empty());
        EXPECT_EQ(o.shown, o.looks.back());
        for (size_t i = 1; i < o.looks.size(); ++i)
            EXPECT_LE(o.looks[i] - o.looks[i - 1], static_cast<DWORD>(CInputQuiet::kLookEveryMs));
    }
}

} // namespace
