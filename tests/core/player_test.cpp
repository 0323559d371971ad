/*
 * Checks how the player's character walks: which inputs move it, how long holding a direction
 * speeds it up, and what stops it. WalkPlayer moves by PlayerStep and counts HoldTicks, and
 * StepFromHoldTicks turns that count into the step of the next frame. Tests of the acceleration go
 * through MatchFrame, which runs the steps in frame order; the others call WalkPlayer directly and
 * so move by the fixed step that they set.
 */
#include "world/player.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_platform.h"
#include "input/devices.h"

namespace pekorin {
namespace {

using testing::TestForm;

// Both devices start at -1, so no pad steers and the arrow keys do. Tests that use the second pad
// set P2Device to 1 afterwards. The step of 2 is what direct calls of WalkPlayer move by, while
// MatchFrame works out a new one from HoldTicks.
void StartMatch(TestForm& t) {
    testing::EnterMode(t.s, Mode::Solo);
    t.s.P1Device = -1;
    t.s.P2Device = -1;
    t.s.PlayerCanMove = {true, true, true, true};
    t.s.PlayerX = 100;
    t.s.PlayerY = 200;
    t.s.PlayerStep = 2;
    t.s.PlayerStepExact = 1.0;
    t.s.HoldTicks = 1;
}

// Steps 19 and 22 of a match frame, with the top step as the clock sets it outside the
// hurry phase; returns how far the character went to the right.
int MatchFrame(TestForm& t, int topStep) {
    // Only the X axis is measured, so callers have to hold Right for the result to mean anything.
    const int before = t.s.PlayerX;
    StepFromHoldTicks(t.s);
    t.s.PlayerTopStep = topStep;
    CapHoldTicks(t.s);
    WalkPlayer(t.form.game.state, t.form.io);
    return t.s.PlayerX - before;
}

// HoldTicks starts at 1, so in frame n the step is worked out from n ticks. Step s lasts through
// frame (2s)²: 1 up to frame 4, 2 up to 16, 3 up to 36, 4 up to 64. A top step of 3 stops this at
// 4, so frame 65 still moves 4 pixels, where a top step of 6 already allows 5.
TEST(PlayerCharacter, HoldingADirectionAcceleratesUpToOneAboveTheTopStep) {
    struct Case {
        int topStep;
        int firstFrame, lastFrame;  // of holding, counted from 1
        int step;
    };
    const Case cases[] = {
        {3, 1, 4, 1},   {3, 5, 16, 2},   {3, 17, 36, 3},   {3, 37, 200, 4},  {6, 1, 4, 1},
        {6, 37, 64, 4}, {6, 65, 100, 5}, {6, 101, 144, 6}, {6, 145, 300, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "T=" << c.topStep << " frames " << c.firstFrame << "-" << c.lastFrame);
        TestForm t;
        StartMatch(t);
        t.Hold(Key::Right, true);
        for (int frame = 1; frame <= c.lastFrame; ++frame) {
            const int moved = MatchFrame(t, c.topStep);
            // The frames before the range are run but not checked, since the hold time has to
            // build up from the first one.
            if (frame >= c.firstFrame) {
                ASSERT_EQ(moved, c.step) << "frame " << frame;
            }
        }
    }
}

// Enter is held in the pad rows because it is no direction, which leaves the pad as the only thing
// that moves the character. The four flags of TCanMove stand for up, down, left and right, and a
// barred direction moves 0 pixels although its key is held.
TEST(PlayerCharacter, EachDirectionMovesItsOwnAxisOnlyWhileItMayMove) {
    struct Case {
        const char* name;
        Key key;
        int pad2X, pad2Y;
        TCanMove can;
        int dx, dy;
    };
    const TCanMove all{true, true, true, true};
    const Case cases[] = {
        {"Up", Key::Up, 0, 0, all, 0, -2},
        {"Down", Key::Down, 0, 0, all, 0, 2},
        {"Left", Key::Left, 0, 0, all, -2, 0},
        {"Right", Key::Right, 0, 0, all, 2, 0},
        {"pad up", Key::Enter, 0, -1, all, 0, -2},
        {"pad down", Key::Enter, 0, 1, all, 0, 2},
        {"pad left", Key::Enter, -1, 0, all, -2, 0},
        {"Up barred", Key::Up, 0, 0, {false, true, true, true}, 0, 0},
        {"Down barred", Key::Down, 0, 0, {true, false, true, true}, 0, 0},
        {"Left barred", Key::Left, 0, 0, {true, true, false, true}, 0, 0},
        {"Right barred", Key::Right, 0, 0, {true, true, true, false}, 0, 0},
        {"Up with only up free", Key::Up, 0, 0, {true, false, false, false}, 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm t;
        StartMatch(t);
        t.s.P2Device = 1;
        t.s.PlayerCanMove = c.can;
        t.Hold(c.key, true);
        t.s.Pad2X = c.pad2X;
        t.s.Pad2Y = c.pad2Y;
        WalkPlayer(t.form.game.state, t.form.io);
        EXPECT_EQ(t.s.PlayerX - 100, c.dx);
        EXPECT_EQ(t.s.PlayerY - 200, c.dy);
    }
}

// Key and pad work like an exclusive or for each direction: Right on both gives no move, Right on
// one gives 2 pixels. With the key right and the pad left, both directions count and 2 - 2 leaves
// 0.
TEST(PlayerCharacter, KeyAndPadTwoPointingTheSameWayCancel) {
    struct Case {
        const char* name;
        bool key;
        int pad2X;
        int moved;
    };
    const Case cases[] = {
        {"key alone", true, 0, 2}, {"pad alone", false, 1, 2},           {"both", true, 1, 0},
        {"neither", false, 0, 0},  {"key right, pad left", true, -1, 0},  // the pad's left and the
                                                                          // key's right cancel out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm t;
        StartMatch(t);
        t.s.P2Device = 1;
        t.Hold(Key::Right, c.key);
        t.s.Pad2X = c.pad2X;
        WalkPlayer(t.form.game.state, t.form.io);
        EXPECT_EQ(t.s.PlayerX - 100, c.moved);
    }
}

// The hold time depends on keys being held, not on movement: Y stays at 200 while the ticks go
// from 7 to 8.
TEST(PlayerCharacter, OppositeKeysCancelButStillCountAsHeld) {
    TestForm t;
    StartMatch(t);
    t.Hold(Key::Up, true);
    t.Hold(Key::Down, true);
    t.s.HoldTicks = 7;
    WalkPlayer(t.form.game.state, t.form.io);
    EXPECT_EQ(t.s.PlayerY, 200);
    EXPECT_EQ(t.s.HoldTicks, 8);
}

// A held direction takes the count from 10 to 11, and anything else puts it back to 1, not 0. A
// selected pad in its centre does not count as holding, and neither does a push on player 1's pad.
TEST(PlayerCharacter, HoldTimeCountsOnlyWhilePlayerTwoHoldsADirection) {
    struct Case {
        const char* name;
        int p1Device, p2Device;
        bool rightKey;
        int pad1X, pad2X;
        int holdAfter;  // starting from 10
    };
    const Case cases[] = {
        {"arrow key", -1, -1, true, 0, 0, 11},
        {"pad 2 with player 1 on the mouse", -1, 1, false, 0, 1, 11},
        {"nothing held", -1, -1, false, 0, 0, 1},
        {"pad 2 selected and centred", -1, 1, false, 0, 0, 1},
        {"only pad 1 pushed", 1, -1, false, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm t;
        StartMatch(t);
        t.s.P1Device = c.p1Device;
        t.s.P2Device = c.p2Device;
        t.Hold(Key::Right, c.rightKey);
        t.s.Pad1X = c.pad1X;
        t.s.Pad2X = c.pad2X;
        t.s.HoldTicks = 10;
        WalkPlayer(t.form.game.state, t.form.io);
        EXPECT_EQ(t.s.HoldTicks, c.holdAfter);
    }
}

TEST(PlayerCharacter, LettingGoStartsTheAccelerationAgain) {
    for (bool withPad : {false, true}) {
        SCOPED_TRACE(withPad ? "pad 2" : "keyboard");
        TestForm t;
        StartMatch(t);
        t.s.P2Device = withPad ? 1 : -1;
        const auto hold = [&](bool on) {
            if (withPad)
                t.s.Pad2X = on ? 1 : 0;
            else
                t.Hold(Key::Right, on);
        };
        hold(true);
        for (int frame = 0; frame < 40; ++frame) MatchFrame(t, 3);
        // By frame 41 the step has reached 4, the most a top step of 3 allows. This has to hold
        // first, or the 1 expected after letting go would prove nothing.
        ASSERT_EQ(MatchFrame(t, 3), 4);
        hold(false);
        // A single frame without a direction is enough: it moves 0 pixels and puts the hold time
        // back to 1, so the next held frame starts at step 1.
        EXPECT_EQ(MatchFrame(t, 3), 0);
        hold(true);
        EXPECT_EQ(MatchFrame(t, 3), 1);
    }
}

// Leaves out StartMatch on purpose, so the form is as it was created. The step is set to 3 so that
// a walk, if one were allowed, would show in both coordinates.
TEST(PlayerCharacter, OnTheFirstTitleScreenThePlayerStandsStill) {
    TestForm t;
    t.s.PlayerX = 375;
    t.s.PlayerY = 150;
    t.s.PlayerStep = 3;
    t.Hold(Key::Down, true);
    t.Hold(Key::Right, true);
    WalkPlayer(t.form.game.state, t.form.io);
    EXPECT_EQ(t.s.PlayerX, 375);
    EXPECT_EQ(t.s.PlayerY, 150);
}

}  // namespace
}  // namespace pekorin
