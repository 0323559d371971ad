/*
 * Checks what ResetMatch clears, what it keeps and where it puts things at the start of a match.
 * The state is first filled with what a finished match could leave, then reset with the game's own
 * random source, and ShowControls brings the result to the labels that are checked. Placement is
 * random, so one test checks its bounds and another that it can be repeated.
 */
#include "world/reset_match.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "game/labels.h"

namespace pekorin {
namespace {

using testing::TestForm;

// With no critters there is nothing to play: all four directions stay blocked and the music track
// is -1, yet the lifetime label is still filled in.
TEST(ResetMatch, EmptyTableLeavesThePlayerFrozen) {
    TestForm t;
    ResetMatch(t.form.game.state, t.form.game.random);
    ShowControls(t.form.game);
    EXPECT_FALSE(t.s.PlayerCanMove.up || t.s.PlayerCanMove.down || t.s.PlayerCanMove.left ||
                 t.s.PlayerCanMove.right);
    EXPECT_EQ(t.s.MusicTrack, -1);
    EXPECT_EQ(t.form.game.allranking1.caption, "0ペコリン");
    EXPECT_EQ(t.form.game.nowranking.caption, "nowranking");
}

TEST(ResetMatch, PlacesEveryCritterAliveInsideItsStartArea) {
    TestForm t;
    t.s.Critters.resize(6);
    for (TCritter& c : t.s.Critters) {
        c.Dead = true;
        c.Rescuing = true;
        c.Scared = true;
        c.Up = c.Left = true;
        c.Speed = 4.2;
        c.VX = 1.5;
        c.SpinAngle = 40;
    }
    t.s.Caught = 6;
    t.s.Elapsed = 900;
    t.s.TimeUp = t.s.HurryPhase = true;
    t.s.MenuCursor = 2;
    // The two places match the numbers of the labels checked below, ranking4 and alranking2, which
    // must be back to clBtnFace after the reset.
    t.s.shown.Table(ScoreTable::Hundred).place = 4;
    t.s.shown.Table(ScoreTable::Solo).place = 2;
    // Moved 5 off its start, so finding X at 200 afterwards shows that the reset puts field
    // objects back.
    t.s.FieldObjects[3].X = 205;

    ResetMatch(t.form.game.state, t.form.game.random);
    ShowControls(t.form.game);

    for (const TCritter& c : t.s.Critters) {
        // Both ends are included, which gives 300 possible X and 200 possible Y values. The
        // player's start at Y 150 lies outside this area.
        EXPECT_GE(c.X, 250);
        EXPECT_LE(c.X, 549);
        EXPECT_GE(c.Y, 200);
        EXPECT_LE(c.Y, 399);
        EXPECT_FALSE(c.Dead || c.Rescuing || c.Scared || c.Up || c.Down || c.Left || c.Right);
        // What the motion built up is kept.
        EXPECT_EQ(c.Speed, 4.2);
        EXPECT_EQ(c.VX, 1.5);
        EXPECT_EQ(c.SpinAngle, 40);
    }
    EXPECT_TRUE(t.s.PlayerCanMove.up && t.s.PlayerCanMove.down && t.s.PlayerCanMove.left &&
                t.s.PlayerCanMove.right);
    EXPECT_EQ(t.s.PlayerX, 375);
    EXPECT_EQ(t.s.PlayerY, 150);
    EXPECT_EQ(t.s.PlayerStep, 2);
    EXPECT_EQ(t.s.HoldTicks, 1);
    EXPECT_EQ(t.s.Caught, 0);
    EXPECT_EQ(t.s.Elapsed, 0);
    EXPECT_FALSE(t.s.TimeUp || t.s.HurryPhase);
    EXPECT_TRUE(t.s.Table(ScoreTable::Solo).EntryPending &&
                t.s.Table(ScoreTable::Hundred).EntryPending && t.s.CountPending);
    EXPECT_EQ(t.s.MenuCursor, 0);
    EXPECT_EQ(t.form.game.ranking4.color, clBtnFace);
    EXPECT_EQ(t.form.game.alranking2.color, clBtnFace);
    const TFieldObject fire = t.s.FieldObjects[3];
    EXPECT_EQ(fire.X, 200);
    EXPECT_EQ(fire.Y, 60);
    EXPECT_EQ(fire.Kind, fkFire);
    EXPECT_EQ(t.s.FieldObjects[4].X, 300);
    EXPECT_EQ(t.s.FieldObjects[4].Kind, fkNet);
}

// Two new forms begin with equal random sources, so any difference would mean that placement
// depends on something besides the source passed in.
TEST(ResetMatch, SameSeedPlacesTheSameWay) {
    TestForm a, b;
    a.s.Critters.resize(10);
    b.s.Critters.resize(10);
    ResetMatch(a.form.game.state, a.form.game.random);
    ResetMatch(b.form.game.state, b.form.game.random);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a.s.Critters[i].X, b.s.Critters[i].X);
        EXPECT_EQ(a.s.Critters[i].Y, b.s.Critters[i].Y);
    }
}

}  // namespace
}  // namespace pekorin
