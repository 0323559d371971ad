/*
 * Steps the match clock frame by frame and checks the tick count, the hurry and time-up flags, and
 * what the window's labels show. StartMatch prepares a match at 40 frames a second, a test may set
 * Elapsed near the point of interest, and ClockFrame then runs the limits, the clock and the
 * display in that order. The hurry flag feeds back into the limits only on the next frame. The
 * caption shows the ticks left divided by 40, the bar the ticks left divided by 6.
 */
#include "rules/clock.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "case_names.h"
#include "fake_platform.h"
#include "game/labels.h"
#include "world/reset_match.h"

namespace pekorin {
namespace {

using testing::TestForm;

// Modes other than Solo and Hundred, Title included, come out as Versus; the tables here use just
// these three.
std::string ModeName(Mode mode) {
    return mode == Mode::Solo ? "Solo" : mode == Mode::Hundred ? "Hundred" : "Versus";
}

void StartMatch(TestForm& t, Mode mode, int speed = 3) {
    testing::EnterMode(t.s, mode);
    t.s.FramesPerSecond = 40;
    t.s.SpeedBar = speed;
    // Tests that stop the clock rely on this count: in Solo a Caught of 6 means that all critters
    // are dead.
    t.s.Critters.resize(mode == Mode::Hundred ? 100 : 6);
    ResetMatch(t.form.game.state, t.form.game.random);
    // Out of the fire's way unless a test puts it there.
    t.s.PlayerX = 600;
    t.s.PlayerY = 10;
}

// The clock's share of a match frame, in frame order, and the window as the frame ends.
void ClockFrame(TestForm& t) {
    // Reads HurryPhase as the previous frame left it, because RunClock, which raises it, comes
    // after.
    SetMatchLimits(t.form.game.state);
    RunClock(t.form.game.state);
    ShowControls(t.form.game);
}

std::string TimeText(int seconds) {
    return "　　　　　　　時間切れまであと" + std::to_string(seconds) + "秒ですよん";
}

// After one tick Solo has 1639 of 1640 left: 1639 / 40 rounds up to 41 and 1639 / 6 rounds down to
// 273. Hundred has 799 of 800, giving 20 and 133.
struct FirstFrameCase {
    Mode mode;
    int seconds;
    int barWidth;
    const char* ticksLeft;
};

std::string Name(const FirstFrameCase& c) {
    return ModeName(c.mode);
}
void PrintTo(const FirstFrameCase& c, std::ostream* os) {
    *os << Name(c);
}

class ClockFirstFrame : public ::testing::TestWithParam<FirstFrameCase> {};

TEST_P(ClockFirstFrame, CountsOneTickAndShowsAFullAquaBar) {
    const FirstFrameCase& c = GetParam();
    TestForm t;
    StartMatch(t, c.mode);
    ClockFrame(t);
    EXPECT_EQ(t.s.Elapsed, 1);
    EXPECT_FALSE(t.s.HurryPhase);
    EXPECT_FALSE(t.s.TimeUp);
    EXPECT_EQ(t.form.game.Label3.caption, TimeText(c.seconds));
    EXPECT_EQ(t.form.game.Label4.width, c.barWidth);
    EXPECT_EQ(t.form.game.Label4.color, clAqua);
    EXPECT_EQ(t.s.TimeLeftText, c.ticksLeft);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClockFirstFrame,
                         ::testing::Values(FirstFrameCase{Mode::Solo, 41, 273, "1639"},
                                           FirstFrameCase{Mode::Versus, 41, 273, "1639"},
                                           FirstFrameCase{Mode::Hundred, 20, 133, "799"}),
                         testing::CaseName());

// One clock frame from a given Elapsed: the seconds round up, the bar rounds down, and
// reaching the limit exactly is not yet the end.
struct CountdownCase {
    // From 1598 the frame leaves 41 ticks, shown as 2 seconds and a bar of 6; from 1599 it leaves
    // 40, shown as 1 second and still a bar of 6.
    int elapsedBefore;
    int elapsedAfter;
    bool timeUp;
    int seconds;
    int barWidth;
};

std::string Name(const CountdownCase& c) {
    return "elapsed" + std::to_string(c.elapsedBefore);
}
void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << Name(c);
}

class ClockCountdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(ClockCountdown, ShowsTheTicksLeft) {
    const CountdownCase& c = GetParam();
    TestForm t;
    StartMatch(t, Mode::Solo);
    t.s.Elapsed = c.elapsedBefore;
    ClockFrame(t);
    EXPECT_EQ(t.s.Elapsed, c.elapsedAfter);
    EXPECT_EQ(t.s.TimeUp, c.timeUp);
    EXPECT_EQ(t.form.game.Label3.caption, TimeText(c.seconds));
    EXPECT_EQ(t.form.game.Label4.width, c.barWidth);
    // Not held at zero, unlike the caption and the bar: at 1641 the text is -1.
    EXPECT_EQ(t.s.TimeLeftText, std::to_string(1640 - c.elapsedAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, ClockCountdown,
    ::testing::Values(
        // 1600 ticks left are exactly 40 s, 1599 still show 40.
        CountdownCase{39, 40, false, 40, 266}, CountdownCase{40, 41, false, 40, 266},
        CountdownCase{1598, 1599, false, 2, 6}, CountdownCase{1599, 1600, false, 1, 6},
        CountdownCase{1633, 1634, false, 1, 1}, CountdownCase{1634, 1635, false, 1, 0},
        CountdownCase{1639, 1640, false, 0, 0}, CountdownCase{1640, 1641, true, 0, 0}),
    testing::CaseName());

TEST(Clock, HurryTurnsTheBarRedAtOnceAndRaisesTheTopStepTheFrameAfter) {
    for (Mode mode : {Mode::Solo, Mode::Versus}) {
        TestForm t;
        StartMatch(t, mode, 3);
        t.s.Elapsed = 1359;
        ClockFrame(t);
        EXPECT_EQ(t.s.Elapsed, 1360);
        EXPECT_TRUE(t.s.HurryPhase);
        EXPECT_EQ(t.form.game.Label4.color, clRed);
        // The limits for this frame were set before the clock reached 1360, so the step is still
        // 3.
        EXPECT_EQ(t.s.PlayerTopStep, 3);
        ClockFrame(t);
        EXPECT_EQ(t.s.PlayerTopStep, 4);
    }
}

struct TopStepCase {
    Mode mode;
    int hand2;
    int normal;
    int hurry;
};

std::string Name(const TopStepCase& c) {
    return ModeName(c.mode) + "_hand2_" + std::to_string(c.hand2);
}
void PrintTo(const TopStepCase& c, std::ostream* os) {
    *os << Name(c);
}

class ClockTopStep : public ::testing::TestWithParam<TopStepCase> {};

TEST_P(ClockTopStep, FollowsModeAndPhase) {
    const TopStepCase& c = GetParam();
    TestForm t;
    StartMatch(t, c.mode, c.hand2);
    SetMatchLimits(t.form.game.state);
    EXPECT_EQ(t.s.PlayerTopStep, c.normal);
    t.s.HurryPhase = true;
    SetMatchLimits(t.form.game.state);
    EXPECT_EQ(t.s.PlayerTopStep, c.hurry);
}

// In a hurry the step is one and a half times the normal one, rounded down: 3 gives 4 and 5 gives
// 7. Versus at 5 is the exception with 8.
INSTANTIATE_TEST_SUITE_P(
    Table, ClockTopStep,
    ::testing::Values(TopStepCase{Mode::Solo, 1, 1, 1}, TopStepCase{Mode::Solo, 2, 2, 3},
                      TopStepCase{Mode::Solo, 3, 3, 4}, TopStepCase{Mode::Solo, 4, 4, 6},
                      TopStepCase{Mode::Solo, 5, 5, 7}, TopStepCase{Mode::Versus, 1, 1, 1},
                      TopStepCase{Mode::Versus, 2, 2, 3}, TopStepCase{Mode::Versus, 3, 3, 4},
                      TopStepCase{Mode::Versus, 4, 4, 6}, TopStepCase{Mode::Versus, 5, 5, 8},
                      // The hundred-critter mode ignores the track bar.
                      TopStepCase{Mode::Hundred, 1, 6, 9}, TopStepCase{Mode::Hundred, 5, 6, 9}),
    testing::CaseName());

TEST(Clock, LimitsAndSpeedSettingByMode) {
    TestForm t;
    StartMatch(t, Mode::Hundred, 2);
    SetMatchLimits(t.form.game.state);
    // At 40 frames a second 800 ticks are 20 seconds, with the hurry over the last 10; 1640 ticks
    // are 41 seconds, with the hurry over the last 7.
    EXPECT_EQ(t.s.TimeLimit, 800);
    EXPECT_EQ(t.s.HurryAt, 400);
    EXPECT_EQ(t.s.SpeedSetting, 6);

    StartMatch(t, Mode::Versus, 2);
    SetMatchLimits(t.form.game.state);
    EXPECT_EQ(t.s.TimeLimit, 1640);
    EXPECT_EQ(t.s.HurryAt, 1360);
    EXPECT_EQ(t.s.SpeedSetting, 2);
}

TEST(Clock, RunsOutOnceAndThenHoldsAtTheLimit) {
    TestForm t;
    StartMatch(t, Mode::Solo);
    t.s.Elapsed = 1640;
    t.s.HurryPhase = true;

    ClockFrame(t);
    // The frame that passes the limit shows 1641 and -1 for once; from the next frame on the clock
    // is pulled back to 1640.
    EXPECT_EQ(t.s.Elapsed, 1641);
    EXPECT_TRUE(t.s.TimeUp);
    EXPECT_EQ(t.form.game.Label3.caption, TimeText(0));
    EXPECT_EQ(t.form.game.Label4.width, 0);
    EXPECT_EQ(t.s.TimeLeftText, "-1");

    for (int frame = 0; frame < 3; ++frame) {
        ClockFrame(t);
        EXPECT_EQ(t.s.Elapsed, 1640);
        // Stays set although Elapsed is back at 1640, a value that by itself does not end the
        // time.
        EXPECT_TRUE(t.s.TimeUp);
        EXPECT_EQ(t.form.game.Label3.caption, TimeText(0));
        EXPECT_EQ(t.form.game.Label4.width, 0);
        EXPECT_EQ(t.form.game.Label4.color, clRed);
        EXPECT_EQ(t.s.TimeLeftText, "0");
    }
}

TEST(Clock, StandsWhileEveryCritterIsDeadAndRunsAgainAfterARevival) {
    TestForm t;
    StartMatch(t, Mode::Solo);
    t.s.Elapsed = 500;
    // Only the counter is set and no critter is marked Dead here, so it is Caught that stops the
    // clock.
    t.s.Caught = 6;
    for (int frame = 0; frame < 3; ++frame) {
        ClockFrame(t);
        EXPECT_EQ(t.s.Elapsed, 500);
        EXPECT_EQ(t.s.TimeLeftText, "1140");
        EXPECT_EQ(t.form.game.Label4.width, 190);
    }
    t.s.Caught = 5;
    ClockFrame(t);
    EXPECT_EQ(t.s.Elapsed, 501);
}

TEST(Clock, StandingInTheFireCostsTwoTicksAFrame) {
    TestForm t;
    StartMatch(t, Mode::Solo);
    const TFieldObject& fire = t.s.FieldObjects[3];
    t.s.PlayerX = fire.X + 5;
    t.s.PlayerY = fire.Y + 5;
    t.s.Elapsed = 100;
    ClockFrame(t);
    EXPECT_EQ(t.s.Elapsed, 102);
    ClockFrame(t);
    EXPECT_EQ(t.s.Elapsed, 104);
    EXPECT_EQ(t.s.TimeLeftText, "1536");

    // Near the end the extra tick runs the time out, but the limit is never passed for good.
    t.s.Elapsed = 1639;
    // 1639 + 2 is 1641, past the limit within one frame; the next frame brings it back to 1640.
    ClockFrame(t);
    EXPECT_TRUE(t.s.TimeUp);
    ClockFrame(t);
    EXPECT_EQ(t.s.Elapsed, 1640);
}

}  // namespace
}  // namespace pekorin
