/*
 * Checks what fire, net and walls do to the player and the critters, by calling FireTouchTest,
 * HazardPass and WallPass straight on the state of a TestForm instead of running whole frames.
 * StartSolo first lays out a match with everyone away from the hazards; a test then moves the
 * pieces it needs, runs a pass and reads back positions, velocities, PlayerStep, Caught, Elapsed
 * or the logged sounds. Field records are used by index: 0 to 2 are walls, 3 is the fire and 4 the
 * net. The passes change the state in place, so the tables set their fields again or build a new
 * form for each row.
 */
#include "rules/field_objects.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "case_names.h"
#include "fake_platform.h"
#include "world/motion.h"
#include "world/reset_match.h"

namespace pekorin {
namespace {

using testing::TestForm;

// The mode and the number of critters are in place before ResetMatch runs, and the clock,
// positions and speeds are written after it, so these values stand whatever the reset put there. A
// test for another mode switches after this call.
void StartSolo(TestForm& t, int critters = 6) {
    testing::EnterMode(t.s, Mode::Solo);
    t.s.Critters.resize(critters);
    ResetMatch(t.form.game.state, t.form.game.random);
    t.s.TimeLimit = 1640;
    t.s.HurryAt = 1360;
    t.s.Elapsed = 100;
    // Everyone away from the hazards unless a test puts them there.
    t.s.PlayerX = 600;
    t.s.PlayerY = 10;
    for (TCritter& c : t.s.Critters) {
        c.X = 600;
        c.Y = 400;
        c.Speed = 4.2;
    }
}

// Four units in from the corner, so the touch does not hang on how an exact edge counts.
void PutPlayerOn(GameState& s, const TFieldObject& o) {
    s.PlayerX = o.X + 4;
    s.PlayerY = o.Y + 4;
}

bool IsDeathSound(const std::string& name) {
    return name == "死亡1" || name == "死亡2";
}

// hand2 position, then the net's step (normal, hurry) and the fire's step (normal, hurry).
struct SlowCase {
    int hand2;
    int netNormal;
    int netHurry;
    int fireNormal;
    int fireHurry;
};

std::string Name(const SlowCase& c) {
    return "hand2_" + std::to_string(c.hand2);
}
void PrintTo(const SlowCase& c, std::ostream* os) {
    *os << Name(c);
}

class SlowedStep : public ::testing::TestWithParam<SlowCase> {};

TEST_P(SlowedStep, FireAndNetReplaceThePlayersStep) {
    const SlowCase& c = GetParam();
    for (bool hurry : {false, true}) {
        TestForm t;
        StartSolo(t);
        t.s.SpeedBar = c.hand2;
        t.s.HurryPhase = hurry;

        PutPlayerOn(t.s, t.s.FieldObjects[3]);
        // 9 is in none of the expected columns, so a step that was never replaced cannot pass for
        // a right one.
        t.s.PlayerStep = 9;
        FireTouchTest(t.form.game.state);
        EXPECT_EQ(t.s.PlayerStep, hurry ? c.fireHurry : c.fireNormal) << "hurry " << hurry;
        // Touching the fire also costs time: the call moves Elapsed on by one from the 100 that
        // StartSolo set.
        EXPECT_EQ(t.s.Elapsed, 101);

        PutPlayerOn(t.s, t.s.FieldObjects[4]);
        t.s.PlayerStep = 9;
        HazardPass(t.form.game.state, t.form.io);
        EXPECT_EQ(t.s.PlayerStep, hurry ? c.netHurry : c.netNormal) << "hurry " << hurry;
    }
}

INSTANTIATE_TEST_SUITE_P(Hand2, SlowedStep,
                         ::testing::Values(SlowCase{1, 1, 1, 1, 1}, SlowCase{2, 1, 2, 2, 2},
                                           SlowCase{3, 2, 3, 2, 3}, SlowCase{4, 2, 3, 3, 4},
                                           SlowCase{5, 2, 4, 3, 4}),
                         testing::CaseName());

TEST(FireTouch, UsesTheTrackBarInTheHundredMode) {
    TestForm t;
    StartSolo(t, 100);
    testing::EnterMode(t.s, Mode::Hundred);
    t.s.SpeedSetting = 6;
    t.s.SpeedBar = 5;
    PutPlayerOn(t.s, t.s.FieldObjects[3]);
    FireTouchTest(t.form.game.state);
    EXPECT_EQ(t.s.PlayerStep, 3);
}

// Both slow-downs wait while the match is decided: time past the limit or nobody left.
TEST(Hazards, NothingSlowsThePlayerOnceTheMatchIsDecided) {
    struct Case {
        int elapsed;
        int caught;
        bool slowed;
    };
    // The limit itself still counts as playing time: at 1640 the player is slowed, at 1641 no
    // longer. In the last row all six critters are caught with plenty of time left.
    for (const Case& c : {Case{1640, 0, true}, Case{1641, 0, false}, Case{500, 6, false}}) {
        TestForm t;
        StartSolo(t);
        t.s.SpeedBar = 5;
        t.s.Elapsed = c.elapsed;
        t.s.Caught = c.caught;
        PutPlayerOn(t.s, t.s.FieldObjects[3]);
        t.s.PlayerStep = 9;
        FireTouchTest(t.form.game.state);
        EXPECT_EQ(t.s.PlayerStep, c.slowed ? 3 : 9) << c.elapsed << " " << c.caught;
        EXPECT_EQ(t.s.Elapsed, c.elapsed + (c.slowed ? 1 : 0));

        // In the first row the fire has just moved Elapsed from 1640 to 1641, past the limit,
        // where the net would no longer slow the player, so the clock is put back.
        t.s.Elapsed = c.elapsed;
        PutPlayerOn(t.s, t.s.FieldObjects[4]);
        t.s.PlayerStep = 9;
        HazardPass(t.form.game.state, t.form.io);
        EXPECT_EQ(t.s.PlayerStep, c.slowed ? 2 : 9) << c.elapsed << " " << c.caught;
    }
}

TEST(Hazards, TheNetSlowsOnTheTitleScreenButNotInTheHundredMode) {
    TestForm t;
    StartSolo(t);
    t.s.SpeedBar = 5;
    testing::EnterMode(t.s, Mode::Title);
    PutPlayerOn(t.s, t.s.FieldObjects[4]);
    t.s.PlayerStep = 9;
    HazardPass(t.form.game.state, t.form.io);
    EXPECT_EQ(t.s.PlayerStep, 2);

    TestForm h;
    StartSolo(h, 100);
    testing::EnterMode(h.s, Mode::Hundred);
    h.s.SpeedBar = 5;
    PutPlayerOn(h.s, h.s.FieldObjects[4]);
    h.s.PlayerStep = 9;
    HazardPass(h.form.game.state, h.form.io);
    EXPECT_EQ(h.s.PlayerStep, 9);
}

TEST(Hazards, FireBurnsLiveCrittersInEveryMatchEvenAfterTheTimeIsUp) {
    struct Case {
        bool hundred;
        bool timeUp;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        TestForm t;
        StartSolo(t, c.hundred ? 100 : 6);
        testing::EnterMode(t.s, c.hundred ? Mode::Hundred : Mode::Solo);
        t.s.TimeUp = c.timeUp;
        const TFieldObject& fire = t.s.FieldObjects[3];
        t.s.Critters[1].X = fire.X + 10;
        t.s.Critters[1].Y = fire.Y + 10;
        t.s.Critters[2].X = fire.X + 20;
        t.s.Critters[2].Y = fire.Y + 40;
        t.s.Critters[2].Dead = true;  // a corpse is not burnt twice
        // Accounts for the corpse already lying in the fire, so a count of 2 afterwards means that
        // only the live critter was added.
        t.s.Caught = 1;

        HazardPass(t.form.game.state, t.form.io);

        EXPECT_TRUE(t.s.Critters[1].Dead);
        EXPECT_FALSE(t.s.Critters[0].Dead);
        EXPECT_EQ(t.s.Caught, 2);
        ASSERT_EQ(t.form.log.sounds.size(), 1u);
        EXPECT_TRUE(IsDeathSound(t.form.log.sounds[0])) << t.form.log.sounds[0];
    }
}

TEST(Hazards, FireDoesNotBurnOnTheTitleScreen) {
    TestForm t;
    StartSolo(t);
    testing::EnterMode(t.s, Mode::Title);
    t.s.Critters[0].X = t.s.FieldObjects[3].X;
    t.s.Critters[0].Y = t.s.FieldObjects[3].Y;
    HazardPass(t.form.game.state, t.form.io);
    EXPECT_FALSE(t.s.Critters[0].Dead);
    EXPECT_EQ(t.s.Caught, 0);
    EXPECT_TRUE(t.form.log.sounds.empty());
}

// The big wall of the field: (200, 200, 50, 198).
class Walls : public ::testing::Test {
  protected:
    void SetUp() override { StartSolo(t, 1); }
    TCritter& critter() { return t.s.Critters[0]; }
    TestForm t;
    // Positions are top left corners and a body is 32 across, so wallX - 32 stands flush against
    // the left side and wallX + wallW against the right.
    const int wallX = 200, wallY = 200, wallW = 50, wallH = 198;
};

TEST_F(Walls, PushThePlayerOutOfTheSideItCameIn) {
    struct Case {
        int x, y, expectX, expectY;
    };
    const int midY = 300;
    // With a step of 3 the band is 6 deep and includes its end: 6 units in is pushed out, 7 is
    // not. In the corner row the player starts at (171, 171); the top side moves it to y 168,
    // where its lower edge is at 200 and only touches the wall, so x stays 171.
    const Case cases[] = {
        {210, wallY - 32 + 3, 210, wallY - 32},  // from above, one step of 3 in
        {210, wallY + wallH - 6, 210, wallY + wallH},
        {wallX - 32 + 6, midY, wallX - 32, midY},
        {wallX + wallW - 3, midY, wallX + wallW, midY},
        // More than two steps deep: no side claims it.
        {209, wallY - 32 + 7, 209, wallY - 32 + 7},
        // At the corner the top side goes first; once on top, the left side sees no overlap.
        {wallX - 32 + 3, wallY - 32 + 3, wallX - 32 + 3, wallY - 32},
    };
    for (const Case& c : cases) {
        t.s.PlayerX = c.x;
        t.s.PlayerY = c.y;
        t.s.PlayerStep = 3;
        WallPass(t.s, 0);
        EXPECT_EQ(t.s.PlayerX, c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(t.s.PlayerY, c.expectY) << c.x << "," << c.y;
    }
}

// Only walls push the player out, and they do so whether the critter of the pass is alive
// or a corpse.
TEST_F(Walls, OnlyWallRecordsStopThePlayer) {
    for (bool dead : {false, true}) {
        critter().Dead = dead;
        // Two small walls and the big wall stop it; the fire and the net do not.
        const bool stops[5] = {true, true, true, false, false};
        for (int k = 0; k < 5; ++k) {
            const TFieldObject& o = t.s.FieldObjects[k];
            const bool wall = stops[k];
            // Three units into the left side, within the band of 6. Ten units below the top edge
            // the body reaches 42 past it, too deep for the top side to claim the player first.
            const int inX = o.X - 32 + 3, atY = o.Y + 10;
            t.s.PlayerX = inX;
            t.s.PlayerY = atY;
            t.s.PlayerStep = 3;
            WallPass(t.s, 0);
            EXPECT_EQ(t.s.PlayerX, wall ? o.X - 32 : inX) << "record " << k << " dead " << dead;
            EXPECT_EQ(t.s.PlayerY, atY) << "record " << k << " dead " << dead;
        }
    }
}

TEST_F(Walls, PlayerWalkingDownIntoTheWallStopsOnItsTopEdge) {
    t.s.PlayerX = 210;
    t.s.PlayerY = wallY - 40;
    t.s.PlayerStep = 3;
    for (int frame = 0; frame < 10; ++frame) {
        // From 160 the player goes to 163, 166 and 169; the last is one unit in and is put back to
        // 168. Each later step reaches 171 and is put back again.
        t.s.PlayerY += t.s.PlayerStep;
        WallPass(t.s, 0);
        EXPECT_LE(t.s.PlayerY, wallY - 32);
    }
    EXPECT_EQ(t.s.PlayerY, wallY - 32);
}

// A slanted run slides along the wall; a straight one keeps its velocity.
TEST_F(Walls, CritterSlidesAlongTheSideItHits) {
    struct Case {
        int x, y;
        Extended vx, vy;
        int expectX, expectY;
        Extended expectVX, expectVY;
    };
    // On a slanted hit the sizes of both velocity parts are added and run along the wall in the
    // direction the critter already had there: (1, 2) on the top side becomes (3, 0), and (-1, 2)
    // becomes (-3, 0). With no movement along the wall there is no direction to take, so the
    // velocity stays.
    const Case cases[] = {
        {210, wallY - 28, 1, 2, 210, wallY - 32, 3, 0},
        {210, wallY - 28, -1, 2, 210, wallY - 32, -3, 0},
        {210, wallY - 28, 0, 2, 210, wallY - 32, 0, 2},
        {210, wallY - 28, 1, -2, 210, wallY - 32, 1, -2},  // already leaving: put back only
        {210, wallY + wallH - 4, 1, -2, 210, wallY + wallH, 3, 0},
        {wallX - 28, 300, 2, 1, wallX - 32, 300, 0, 3},
        {wallX - 28, 300, 2, 0, wallX - 32, 300, 2, 0},
        {wallX + wallW - 4, 300, -2, -1, wallX + wallW, 300, 0, -3},
        // The corner, as for the player: put on top, then clear of the left side.
        {wallX - 32 + 3, wallY - 32 + 3, 1, 1, wallX - 32 + 3, wallY - 32, 2, 0},
    };
    for (const Case& c : cases) {
        critter().X = c.x;
        critter().Y = c.y;
        critter().VX = c.vx;
        critter().VY = c.vy;
        WallPass(t.s, 0);
        EXPECT_EQ(critter().X, c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(critter().Y, c.expectY) << c.x << "," << c.y;
        EXPECT_EQ(critter().VX, c.expectVX) << c.x << "," << c.y;
        EXPECT_EQ(critter().VY, c.expectVY) << c.x << "," << c.y;
    }
}

TEST_F(Walls, CritterRunningStraightIsPutBackEveryFrame) {
    critter().X = 210;
    critter().Y = wallY - 40;
    for (int frame = 0; frame < 5; ++frame) {
        // The wall leaves a straight velocity as it is, so the critter keeps pressing and only the
        // correction of its position holds it outside.
        critter().VY += 3;  // a steady steer towards the wall
        MoveCritters(t.s);
        WallPass(t.s, 0);
        EXPECT_EQ(critter().X, 210);
        EXPECT_LE(critter().Y, wallY - 32);
    }
    EXPECT_EQ(critter().Y, wallY - 32);
}

// The band is three times the critter's speed, not its whole part.
TEST_F(Walls, CritterBandFollowsTheSpeedExactly) {
    struct Case {
        int depth;
        bool pushed;
    };
    // Three times 4.5 is 13.5, so 13 is inside the band and 14 outside. Cutting the speed to 4
    // first would give 12 and leave 13 unpushed.
    for (const Case& c : {Case{13, true}, Case{14, false}}) {
        critter().Speed = 4.5;
        critter().X = 210;
        critter().Y = wallY - 32 + c.depth;
        WallPass(t.s, 0);
        EXPECT_EQ(critter().Y == wallY - 32, c.pushed) << c.depth;
    }
}

TEST_F(Walls, CritterDeepInsideIsTurnedOutwardsFromTheMiddle) {
    struct Case {
        int x, y;
        int signX, signY;
    };
    const int midX = wallX + wallW / 2, midY = wallY + wallH / 2;
    // The middle is (225, 299), and the critter's corner is measured against it, not its centre:
    // at x 215 it turns left although its centre, 231, lies to the right. Exactly on the middle
    // neither axis gets a direction.
    const Case cases[] = {
        {midX - 10, midY + 1, -1, 1},
        {midX + 5, midY - 50, 1, -1},
        {midX, midY, 0, 0},
    };
    for (const Case& c : cases) {
        critter().X = c.x;
        critter().Y = c.y;
        critter().VX = 0;
        critter().VY = 0;
        WallPass(t.s, 0);
        EXPECT_EQ(critter().X, c.x);
        EXPECT_EQ(critter().Y, c.y);
        EXPECT_EQ(critter().VX, c.signX * Extended(critter().Speed));
        EXPECT_EQ(critter().VY, c.signY * Extended(critter().Speed));
    }
}

TEST_F(Walls, CorpsesPassThrough) {
    // The first two places lie within the push band and the third is deep inside, so neither the
    // push nor the turn outwards may touch a corpse.
    const int cases[][2] = {{210, wallY - 28}, {wallX - 28, 300}, {215, 300}};
    for (const auto& at : cases) {
        critter().Dead = true;
        critter().X = at[0];
        critter().Y = at[1];
        critter().VX = 1;
        critter().VY = 2;
        WallPass(t.s, 0);
        EXPECT_EQ(critter().X, at[0]);
        EXPECT_EQ(critter().Y, at[1]);
        EXPECT_EQ(critter().VX, 1);
        EXPECT_EQ(critter().VY, 2);
    }
}

}  // namespace
}  // namespace pekorin
