/*
 * Runs catching and the pairwise step on a fake form and checks the state and sound log they leave
 * behind. StartSolo builds a match with the critters spread out, and a test then moves the few it
 * needs together before calling CatchTest or the pairwise step. Caught has to agree with the
 * number of critters marked Dead, so tests that lay corpses by hand set both. Boxes are 32 wide,
 * and edges that merely touch do not overlap.
 */
#include "rules/catching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "case_names.h"
#include "fake_platform.h"
#include "world/reset_match.h"

namespace pekorin {
namespace {

using testing::TestForm;

// The table is resized before ResetMatch so that the reset sees the final count, and positions are
// written after it so that they stand.
void StartSolo(TestForm& t, int critters) {
    testing::EnterMode(t.s, Mode::Solo);
    t.s.Critters.resize(critters);
    ResetMatch(t.form.game.state, t.form.game.random);
    t.s.PlayerX = 0;
    t.s.PlayerY = 400;
    // Spread out far from the meadow and from each other.
    for (int i = 0; i < critters; ++i) {
        t.s.Critters[i].X = 40 * i;
        t.s.Critters[i].Y = 300;
    }
}

// The pairwise step of a frame, walked in table order as the frame does.
void PairwiseFrame(TestForm& t) {
    for (int i = 0; i < t.s.CritterCount(); ++i) PairwiseStep(t.form.game.state, t.form.io, i);
}

int CountDead(const GameState& s) {
    return static_cast<int>(std::count_if(s.Critters.begin(), s.Critters.end(),
                                          [](const TCritter& c) { return c.Dead; }));
}

int CountWaves(const TestForm& t, const std::string& name) {
    return static_cast<int>(std::count(t.form.log.sounds.begin(), t.form.log.sounds.end(), name));
}

// Player offset from the critter's corner; only the middle 16 × 16 of the critter counts.
struct CatchCase {
    // With a player 32 wide and the middle running from 8 to 24, the boxes overlap while the
    // offset lies strictly between -24 and 24: at -23 the player's right edge is at 9, at -24 it
    // only touches 8.
    int dx, dy;
    bool caught;
};

std::string Name(const CatchCase& c) {
    return "dx" + testing::SignedName(c.dx) + "_dy" + testing::SignedName(c.dy);
}
void PrintTo(const CatchCase& c, std::ostream* os) {
    *os << Name(c);
}

class CatchBox : public ::testing::TestWithParam<CatchCase> {};

TEST_P(CatchBox, OnlyTheMiddleOfTheCritterCatches) {
    const CatchCase& c = GetParam();
    TestForm t;
    StartSolo(t, 2);
    // Starts as true so that a catch can be seen to clear it and a miss to leave it alone.
    t.s.Critters[0].Rescuing = true;
    t.s.PlayerX = t.s.Critters[0].X + c.dx;
    t.s.PlayerY = t.s.Critters[0].Y + c.dy;
    CatchTest(t.form.game.state, t.form.io, 0);
    EXPECT_EQ(t.s.Critters[0].Dead, c.caught);
    EXPECT_EQ(t.s.Caught, c.caught ? 1 : 0);
    EXPECT_EQ(t.s.Critters[0].Rescuing, !c.caught);
    EXPECT_EQ(t.form.log.sounds.size(), c.caught ? 1u : 0u);
    if (c.caught) {
        EXPECT_TRUE(t.form.log.sounds[0] == "死亡1" || t.form.log.sounds[0] == "死亡2");
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, CatchBox,
                         ::testing::Values(CatchCase{0, 0, true}, CatchCase{-23, 0, true},
                                           CatchCase{-24, 0, false}, CatchCase{23, 0, true},
                                           CatchCase{24, 0, false}, CatchCase{0, -24, false},
                                           CatchCase{0, 24, false}, CatchCase{23, -23, true},
                                           CatchCase{-24, -24, false}),
                         testing::CaseName());

TEST(Catch, NothingIsCaughtOnceTheTimeIsUpOrTwice) {
    TestForm t;
    StartSolo(t, 2);
    t.s.PlayerX = t.s.Critters[0].X;
    t.s.PlayerY = t.s.Critters[0].Y;
    t.s.TimeUp = true;
    CatchTest(t.form.game.state, t.form.io, 0);
    EXPECT_FALSE(t.s.Critters[0].Dead);

    t.s.TimeUp = false;
    CatchTest(t.form.game.state, t.form.io, 0);
    // The second call finds the critter dead and must add neither to Caught nor to the sounds.
    CatchTest(t.form.game.state, t.form.io, 0);
    EXPECT_EQ(t.s.Caught, 1);
    EXPECT_EQ(t.form.log.sounds.size(), 1u);
}

TEST(Catch, WorksOnTheTitleScreenToo) {
    TestForm t;
    StartSolo(t, 2);
    testing::EnterMode(t.s, Mode::Title);
    t.s.PlayerX = t.s.Critters[1].X;
    t.s.PlayerY = t.s.Critters[1].Y;
    CatchTest(t.form.game.state, t.form.io, 1);
    EXPECT_TRUE(t.s.Critters[1].Dead);
    EXPECT_EQ(t.s.Caught, 1);
}

// Corpses lie in the meadow's inner box (332, 132, 86, 86), touching each other.
class Revival : public ::testing::Test {
  protected:
    // Tests that loop over cases call this again by hand to start a new match on the same form; it
    // leaves the sound log alone, so a loop that counts sounds clears it.
    void SetUp() override { StartSolo(t, 4); }

    void LayCorpse(int i, int x, int y) {
        t.s.Critters[i].Dead = true;
        t.s.Critters[i].X = x;
        t.s.Critters[i].Y = y;
        // Keeps Caught in step with the Dead flags, as a catch would, so that a revival can bring
        // it back to 0.
        ++t.s.Caught;
    }
    void Place(int i, int x, int y) {
        t.s.Critters[i].X = x;
        t.s.Critters[i].Y = y;
    }

    TestForm t;
};

TEST_F(Revival, TwoCorpsesDoNotReviveEachOther) {
    LayCorpse(0, 340, 140);
    LayCorpse(1, 360, 140);
    PairwiseFrame(t);
    EXPECT_EQ(CountDead(t.s), 2);
    EXPECT_EQ(t.s.Caught, 2);
    EXPECT_EQ(CountWaves(t, "復活1"), 0);
}

// The live critter may come before or after the corpses in the table.
TEST_F(Revival, OneLiveCritterRevivesBothCorpsesItTouchesInOneFrame) {
    for (int live : {0, 2, 3}) {
        SetUp();
        int corpse[2];
        // Takes the two lowest indices other than live: 1 and 2 when live is 0, otherwise 0 and 1.
        // The fourth critter stays where SetUp put it.
        for (int i = 0, n = 0; i < 4 && n < 2; ++i)
            if (i != live) corpse[n++] = i;
        LayCorpse(corpse[0], 340, 140);
        LayCorpse(corpse[1], 360, 140);
        // Its box spans 350 to 382 across and 160 to 192 down, so it overlaps both corpses, which
        // end at 372 and 392 across and at 172 down.
        Place(live, 350, 160);
        PairwiseFrame(t);
        EXPECT_EQ(CountDead(t.s), 0) << "live " << live;
        EXPECT_EQ(t.s.Caught, 0) << "live " << live;
        EXPECT_EQ(CountWaves(t, "復活1"), 2) << "live " << live;
        t.form.log.sounds.clear();
    }
}

TEST_F(Revival, NotWhileThePlayerStandsOnTheCorpseButTheFrameAfter) {
    LayCorpse(0, 340, 140);
    Place(1, 350, 160);
    t.s.PlayerX = 320;
    t.s.PlayerY = 120;
    PairwiseFrame(t);
    PairwiseFrame(t);
    EXPECT_TRUE(t.s.Critters[0].Dead);
    EXPECT_EQ(t.s.Caught, 1);

    t.s.PlayerX = 340 - 32;  // edges only touch: it no longer stands on it
    PairwiseFrame(t);
    EXPECT_FALSE(t.s.Critters[0].Dead);
    EXPECT_EQ(t.s.Caught, 0);
    EXPECT_EQ(CountWaves(t, "復活1"), 1);
}

TEST_F(Revival, OnlyInTheMeadowAndOnlyInTheOrdinaryMatches) {
    struct Case {
        int corpseX;
        Mode mode;
        bool revived;
    };
    const Case cases[] = {
        {340, Mode::Solo, true},
        // On the rim, outside the inner box.
        {332 - 32, Mode::Solo, false},
        {340, Mode::Versus, true},
        {340, Mode::Hundred, false},
        {340, Mode::Title, false},
    };
    for (const Case& c : cases) {
        SetUp();
        testing::EnterMode(t.s, c.mode);
        // At corpseX 300 the corpse ends at 332, exactly where the inner box begins, so it does
        // not count as inside.
        LayCorpse(0, c.corpseX, 140);
        Place(1, c.corpseX + 10, 160);
        PairwiseFrame(t);
        EXPECT_EQ(t.s.Critters[0].Dead, !c.revived)
            << c.corpseX << " mode " << static_cast<int>(c.mode);
        EXPECT_EQ(t.s.Caught, c.revived ? 0 : 1);
    }
}

// The push-apart sees the pair as the revival has just left it: both alive.
TEST_F(Revival, ARevivedPairIsPushedApartInTheSameStep) {
    for (int corpse : {0, 1}) {
        SetUp();
        LayCorpse(corpse, 340, 140);
        Place(1 - corpse, 350, 160);
        t.s.Critters[1].ClearDirs = 4;
        // With the velocities at zero and critter 1 idle, any movement found below must come from
        // this one step.
        for (TCritter& c : t.s.Critters) c.VX = c.VY = 0;
        PairwiseStep(t.form.game.state, t.form.io, 1);
        EXPECT_EQ(t.s.Caught, 0) << "corpse " << corpse;
        const TCritter& a = t.s.Critters[0];
        const TCritter& b = t.s.Critters[1];
        EXPECT_TRUE(a.VX != 0 || a.VY != 0 || b.VX != 0 || b.VY != 0) << "corpse " << corpse;
    }
}

// Two overlapping critters get pushed apart only when both are idle and alike.
TEST(PushApartStep, NeedsTwoIdleCrittersBothAliveOrBothDead) {
    struct Case {
        const char* what;
        void (*change)(TCritter& i, TCritter& j);
        bool pushed;
    };
    // The pair is not treated alike: a direction held by i, the critter being stepped, stops the
    // push, while one held by j does not.
    const Case cases[] = {
        {"idle", [](TCritter&, TCritter&) {}, true},
        {"both dead",
         [](TCritter& i, TCritter& j) {
             i.Dead = true;
             j.Dead = true;
         },
         true},
        {"j holds a direction", [](TCritter&, TCritter& j) { j.Up = true; }, true},
        {"i holds a direction", [](TCritter& i, TCritter&) { i.ClearDirs = 3; }, false},
        {"i scared", [](TCritter& i, TCritter&) { i.Scared = true; }, false},
        {"j rescuing", [](TCritter&, TCritter& j) { j.Rescuing = true; }, false},
        {"one dead", [](TCritter&, TCritter& j) { j.Dead = true; }, false},
    };
    for (const Case& c : cases) {
        TestForm t;
        StartSolo(t, 2);
        TCritter& j = t.s.Critters[0];
        TCritter& i = t.s.Critters[1];
        // Ten apart at the same height the boxes overlap by 22, and at X 100 they are far from the
        // meadow, so a dead j is not revived.
        j.X = 100;
        i.X = 110;
        i.Y = j.Y = 300;
        i.ClearDirs = 4;
        // Runs after ClearDirs is set to 4, so that a case can lower it to 3.
        c.change(i, j);
        t.s.Caught = (i.Dead ? 1 : 0) + (j.Dead ? 1 : 0);
        PairwiseStep(t.form.game.state, t.form.io, 1);
        EXPECT_EQ(i.VX != 0 || j.VX != 0, c.pushed) << c.what;
    }
}

}  // namespace
}  // namespace pekorin
