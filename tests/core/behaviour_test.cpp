/*
 * Checks how critters decide what to do in a frame: keeping apart, fleeing the player, setting out
 * for a caught one, and being carried once dead. Tests place critters and the player in a
 * GameState by hand and then either run DecideFrame(), which covers the corpse mark and the mode's
 * parameters with the whole pass, or call a single step such as UpdateScared() or FleePlayer().
 * Results are read from flags and from the velocities VX and VY, as these steps set speeds and the
 * tests do not look for movement. Positions decide nearly everything, so small changes to the
 * coordinates can turn a case into another one.
 */
#include "world/behaviour.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace pekorin {
namespace {

using testing::TestForm;

// The meadow as every match starts it: area (300, 100) 150 × 150, inner box
// (332, 132) 86 × 86, centre point (375, 175).
void StartSoloMatch(GameState& s, int length, bool hundred) {
    testing::EnterMode(s, hundred ? Mode::Hundred : Mode::Solo);
    s.MeadowX = 300;
    s.MeadowY = 100;
    s.FieldObjects[3] = {200, 60, 50, 98, fkFire};
    // Assigning, rather than resizing, also resets critters that were there before, so no flag or
    // speed is carried over.
    s.Critters.assign(length, TCritter{});
}

// Sets the position and the dead flag and nothing else. Caught is a separate count that a test
// must set itself to agree with the corpses it places.
void Place(TCritter& c, int x, int y, bool dead = false) {
    c.X = x;
    c.Y = y;
    c.Dead = dead;
}

// Steps 17 and 18 of a frame.
void DecideFrame(TForm1& form) {
    // The order is that of the frame: the mark for a corpse in the meadow is up to date before
    // SetModeParameters() runs.
    MarkCorpseInMeadow(form.game.state);
    SetModeParameters(form.game.state);
}

TEST(CritterBehaviour, EachModeSetsItsOwnParameters) {
    struct Case {
        const char* name;
        Mode mode;
        int length;
        double speed;
        int flee;  // 7 = left as it was
        int fireX, fireY;
        int playerStep;  // 2 = left as it was
    };
    // The fire starts at (200, 60), so versus and title show it unmoved, while solo and hundred
    // must put it at their own places.
    const Case cases[] = {
        {"title", Mode::Title, 6, 4.0, 3, 200, 60, 5},
        {"versus", Mode::Versus, 6, 3.5, 7, 200, 60, 2},
        {"solo", Mode::Solo, 6, 4.2, 3, 205, 70, 2},
        {"hundred", Mode::Hundred, 100, 4.0, 2, 220, 65, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm t;
        StartSoloMatch(t.s, c.length, c.mode == Mode::Hundred);
        // The layout is built as for a match first, then the real mode is entered, so title and
        // versus run with the same meadow and fire.
        testing::EnterMode(t.s, c.mode);
        // Written after EnterMode() so that nothing there can replace them. The odd values 2 and 7
        // match no mode's own setting, which makes "left as it was" visible.
        t.s.PlayerStep = 2;
        t.s.SpeedBar = 5;
        t.s.CritterBar = 8;
        for (TCritter& k : t.s.Critters) {
            k.FleeStrength = 7;
            k.Rescuing = true;
            Place(k, 600, 20);
        }
        DecideFrame(t.form);
        const TCritter& k = t.s.Critters[0];
        EXPECT_EQ(k.Speed, c.speed);
        EXPECT_EQ(k.FleeStrength, c.flee);
        // Only the title leaves Rescuing to the pass.
        EXPECT_EQ(k.Rescuing, c.mode == Mode::Title);
        EXPECT_EQ(t.s.FieldObjects[3].X, c.fireX);
        EXPECT_EQ(t.s.FieldObjects[3].Y, c.fireY);
        EXPECT_EQ(t.s.PlayerStep, c.playerStep);
        // In the title the two bars are copied into the settings.
        if (c.mode == Mode::Title) {
            EXPECT_EQ(t.s.SpeedSetting, 5);
            EXPECT_EQ(t.s.CritterSetting, 8);
        }
    }
}

TEST(CritterBehaviour, CrittersFarFromThePlayerSetOutOnlyOnceOneIsCaught) {
    for (int caught : {0, 1}) {
        SCOPED_TRACE(caught);
        TestForm t;
        StartSoloMatch(t.s, 6, false);
        t.s.PlayerX = t.s.PlayerY = 50;
        // The five live critters stand far from the player and outside the meadow. The sixth lies
        // at (600, 20), also outside it, so at this distance a corpse still on its way is enough
        // to set out.
        for (int i = 0; i < 5; ++i) Place(t.s.Critters[i], 450 + 30 * i, 380);
        Place(t.s.Critters[5], 600, 20, caught == 1);
        t.s.Caught = caught;
        DecideFrame(t.form);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(t.s.Critters[i].Rescuing, caught == 1) << i;
        // Heading for the meadow with nothing caught ends in the same frame.
        t.s.Critters[0].Rescuing = true;
        // The steering step itself clears the flag when Caught is 0, so a critter does not keep
        // walking to a point where there is nobody to save.
        SteerToRescuePoint(t.s, 0);
        EXPECT_EQ(t.s.Critters[0].Rescuing, caught == 1);
    }
}

TEST(CritterBehaviour, RescuePointIsTheLastCorpseUnlessThePlayerStandsOnIt) {
    struct Case {
        const char* name;
        int playerX, playerY;
        int rescueX, rescueY;
        bool waiterRescuing;  // the live critter on the meadow's rim
    };
    // The corpses are at (340, 140) and (380, 180), and the higher index wins. With the player on
    // that last one the point goes to the meadow's centre (375, 175), not back to the earlier
    // corpse.
    const Case cases[] = {
        {"player far away", 50, 400, 380, 180, true},
        {"player on the last corpse", 380, 180, 375, 175, false},
        {"player on an earlier corpse", 340, 140, 380, 180, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm t;
        StartSoloMatch(t.s, 4, false);
        Place(t.s.Critters[0], 300, 100);  // in the meadow area, outside the inner box
        Place(t.s.Critters[1], 340, 140, true);
        Place(t.s.Critters[2], 600, 20);
        Place(t.s.Critters[3], 380, 180, true);
        t.s.Caught = 2;
        t.s.PlayerX = c.playerX;
        t.s.PlayerY = c.playerY;
        // Critter 0 decides before the corpses of this frame move the point, so the
        // second frame shows what it makes of the point.
        DecideFrame(t.form);
        DecideFrame(t.form);
        EXPECT_TRUE(t.s.CorpseInMeadow);
        EXPECT_EQ(t.s.RescueX, c.rescueX);
        EXPECT_EQ(t.s.RescueY, c.rescueY);
        // In the second case the waiting critter gives up, as the player guards the corpse it
        // would come for.
        EXPECT_EQ(t.s.Critters[0].Rescuing, c.waiterRescuing);
    }
}

TEST(CritterBehaviour, HundredCrittersNeitherKeepTheirDistanceNorRescue) {
    for (bool hundred : {false, true}) {
        SCOPED_TRACE(hundred);
        TestForm t;
        StartSoloMatch(t.s, hundred ? 100 : 6, hundred);
        t.s.PlayerX = t.s.PlayerY = 50;
        // All start as corpses in a far corner, so that the pair placed next is the only live one
        // and the other 97 of the hundred have no part in the result.
        for (TCritter& k : t.s.Critters) Place(k, 10, 10, true);
        Place(t.s.Critters[0], 500, 350);
        Place(t.s.Critters[1], 510, 360);
        // In the inner box, yet too far above the pair to be spaced from them.
        Place(t.s.Critters[2], 340, 110, true);
        t.s.Caught = 1;
        DecideFrame(t.form);
        const TCritter& a = t.s.Critters[0];
        const TCritter& b = t.s.Critters[1];
        EXPECT_EQ(a.Rescuing, !hundred);
        EXPECT_EQ(b.Rescuing, !hundred);
        // Critter 0 is left of and above critter 1, so spacing sends it left at 2 and the other
        // down at 2. In hundred mode both speeds stay zero.
        EXPECT_EQ(a.VX, hundred ? 0.0 : -2.0);
        EXPECT_EQ(b.VY, hundred ? 0.0 : 2.0);
    }
}

TEST(CritterBehaviour, HerdKeepsItsDistanceOnlyFarFromThePlayer) {
    // Critter 1 never stands left of or above critter 0, so a push sends 0 left and up.
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        bool dead0, dead1, rescuing1;
        int playerX, playerY;
        bool pushed;
    };
    // Distance to the player is judged by the first critter of the pair alone. A dead or rescuing
    // critter counts differently by its place: a dead first one starts no push, a dead second one
    // is still kept away from and pushed itself, and a rescuing second one cancels the push. The
    // last two cases fix the reach: at 232 pixels apart the boxes touch without effect, at 231
    // they overlap.
    const Case cases[] = {
        {"far from the player", 500, 350, 510, 360, false, false, false, 50, 50, true},
        {"first critter near the player", 500, 350, 510, 360, false, false, false, 450, 300, false},
        {"only the second near the player", 500, 350, 510, 360, false, false, false, 635, 300,
         true},
        {"second one rescuing", 500, 350, 510, 360, false, false, true, 50, 50, false},
        {"first one dead", 500, 350, 510, 360, true, false, false, 50, 50, false},
        {"second one dead", 500, 350, 510, 360, false, true, false, 50, 50, true},
        {"spacing boxes only touch", 100, 100, 332, 100, false, false, false, 600, 400, false},
        {"spacing boxes share a pixel", 100, 100, 331, 100, false, false, false, 600, 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm t;
        StartSoloMatch(t.s, 2, false);
        Place(t.s.Critters[0], c.x0, c.y0, c.dead0);
        Place(t.s.Critters[1], c.x1, c.y1, c.dead1);
        t.s.Critters[1].Rescuing = c.rescuing1;
        t.s.PlayerX = c.playerX;
        t.s.PlayerY = c.playerY;
        DecideFrame(t.form);
        // Both critters get the same speed in opposite directions. Each pair must be handled once,
        // since a second visit would make it 4. In the last case the heights are equal, and the
        // tie still sends critter 0 up.
        const Extended push = c.pushed ? 2.0 : 0.0;
        EXPECT_EQ(t.s.Critters[0].VX, -push);
        EXPECT_EQ(t.s.Critters[0].VY, -push);
        EXPECT_EQ(t.s.Critters[1].VX, push);
        EXPECT_EQ(t.s.Critters[1].VY, push);
    }
}

TEST(CritterBehaviour, CritterNearThePlayerFetchesAMeadowCorpseUnlessScared) {
    struct Case {
        const char* name;
        bool scared;
        int corpseX, corpseY;
        bool rescuing;
    };
    const Case cases[] = {
        {"calm, corpse in the meadow", false, 340, 140, true},
        {"scared, corpse in the meadow", true, 340, 140, false},
        // Near the player, a corpse still on its way is no reason to leave.
        {"calm, corpse on its way", false, 600, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm t;
        StartSoloMatch(t.s, 2, false);
        t.s.PlayerX = 250;
        t.s.PlayerY = 300;
        Place(t.s.Critters[0], 200, 300);  // inside the rescue box
        // The calm and the scared case share all positions, so the flag alone decides between
        // staying and fetching.
        t.s.Critters[0].Scared = c.scared;
        Place(t.s.Critters[1], c.corpseX, c.corpseY, true);
        t.s.Caught = 1;
        DecideFrame(t.form);
        EXPECT_EQ(t.s.Critters[0].Rescuing, c.rescuing);
    }
}

TEST(CritterBehaviour, ScaredNearThePlayerUntilOutsideTheReleaseBox) {
    // The player stands at (300, 300): near box from (250, 250), release box from (220, 220).
    struct Case {
        const char* name;
        bool versus;
        int x, y;
        bool heldLeft;
        bool before, after;
    };
    // Two boxes of different size keep the flag from flickering at the edge. At (200, 200) the
    // critter is too far away to become scared and too close to calm down, so it keeps the state
    // it had; at (150, 150) it is released.
    const Case cases[] = {
        {"near", false, 300, 300, false, false, true},
        {"near but steered", false, 300, 300, true, false, false},
        {"between keeps scared", false, 200, 200, false, true, true},
        {"between keeps calm", false, 200, 200, false, false, false},
        {"outside", false, 150, 150, false, true, false},
        {"versus never changes", true, 300, 300, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s;
        testing::EnterMode(s, c.versus ? Mode::Versus : Mode::Title);
        s.PlayerX = s.PlayerY = 300;
        s.Critters.resize(1);
        Place(s.Critters[0], c.x, c.y);
        // A critter that is being steered does not take fright, even with the player on top of it.
        s.Critters[0].Left = c.heldLeft;
        s.Critters[0].Scared = c.before;
        UpdateScared(s, 0);
        EXPECT_EQ(s.Critters[0].Scared, c.after);
    }
}

TEST(CritterBehaviour, ScaredCritterFleesUntilTheTimeIsUp) {
    struct Case {
        const char* name;
        bool scared, rescuing, timeUp;
        bool flees;
    };
    // Being scared is not enough: a rescue under way and the end of the time both stop the flight.
    const Case cases[] = {
        {"scared", true, false, false, true},
        {"time up", true, false, true, false},
        {"rescuing", true, true, false, false},
        {"calm", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s;
        testing::EnterMode(s, Mode::Solo);
        s.TimeUp = c.timeUp;
        // The player is 50 pixels to the left at the same height, so fleeing means a positive VX
        // and no vertical speed at all.
        s.PlayerX = 250;
        s.PlayerY = 300;
        s.Critters.resize(1);
        TCritter& k = s.Critters[0];
        Place(k, 300, 300);
        k.Scared = c.scared;
        k.Rescuing = c.rescuing;
        // Set by hand because SetModeParameters(), which gives solo its 3, does not run here.
        k.FleeStrength = 3;
        FleePlayer(s, 0);
        EXPECT_EQ(k.VX > 0.0, c.flees);
        EXPECT_EQ(k.VY, 0.0);
    }
}

TEST(CritterBehaviour, CorpseIsPulledToTheMeadowUntilItTouchesTheInnerBox) {
    GameState s;
    // Unlike fleeing, the carrying goes on after the time is up.
    s.TimeUp = true;
    s.MeadowX = 300;
    s.MeadowY = 100;
    s.Critters.resize(2);
    Place(s.Critters[0], 100, 400, true);
    // The position is 31 pixels short of the inner box's corner (332, 132) on both axes, so it is
    // the critter's own extent that makes contact and stops the pull.
    Place(s.Critters[1], 301, 101, true);  // its box reaches into the inner box
    CarryCorpse(s, 0);
    CarryCorpse(s, 1);
    // From (100, 400) the meadow lies to the right and above, and y grows downwards, hence the
    // signs.
    EXPECT_GT(s.Critters[0].VX, 0.0);
    EXPECT_LT(s.Critters[0].VY, 0.0);
    EXPECT_EQ(s.Critters[1].VX, 0.0);
    EXPECT_EQ(s.Critters[1].VY, 0.0);
}

}  // namespace
}  // namespace pekorin
