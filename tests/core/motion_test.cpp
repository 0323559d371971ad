/*
 * Checks how critters are steered, pushed, moved and kept on the surface, by running the motion
 * functions on small hand-built game states and comparing positions, velocities and direction
 * flags. A steering word sets a critter's direction flags, PushByDirections turns those flags into
 * the velocity VX and VY, and MoveCritters spends the whole pixels of that velocity and leaves the
 * fraction for the next frame. KeepOnSurface and CountClearDirs come after the push and deal with
 * the edges. The tests share no state, since each builds its own GameState.
 */
#include "world/motion.h"

#include <gtest/gtest.h>

#include <string>

#include "enter_mode.h"
#include "extended_approx.h"

namespace pekorin {
namespace {

constexpr int W = kSurfaceWidth;
constexpr int H = kSurfaceHeight;

// The start at (300, 200) lies far from the edges, and the tables hold distances, so the tests
// subtract 300 and 200 from the final position. A changed start has to be changed there too.
GameState OneCritter(double speed) {
    GameState s;
    s.Critters.resize(1);
    s.Critters[0].Speed = speed;
    s.Critters[0].X = 300;
    s.Critters[0].Y = 200;
    return s;
}

// The pass pushes by the held directions, the next frame moves by what was built up.
void PushThenMove(GameState& s) {
    // The push has to come first: the critter starts without velocity, so a move made before it
    // would cover 0 pixels and the first expected step would fail.
    PushByDirections(s, 0);
    MoveCritters(s);
}

// For 右下 at speed 4 the first push gives 2.828 on each axis, a length of 3.9994, so nothing is
// shortened: 2 pixels are moved and 0.828 stays. The second push makes 3.656, a length of 5.17,
// and one shrink by 0.71 gives 2.5957: again 2 pixels, with 0.5957 kept.
TEST(CritterMotion, HeldWordMovesAboutSpeedPixelsAndKeepsTheFraction) {
    struct Case {
        const char* word;
        int dx1, dy1;       // whole pixels moved by the first move
        int dx2, dy2;       // and by the second
        Extended fx2, fy2;  // fraction kept after the second move
    };
    // The sign counts when components are compared, so 右上 with 3.656 and -3.656 is unequal
    // although both are equally long. Five shrinks by 0.95 leave a length of 4.0008, still over 4,
    // and the sixth gives 2.6875 on each axis, of which 0.6875 is kept.
    const Case cases[] = {
        // Exactly at the limit: not shortened, nothing kept.
        {"右", 4, 0, 4, 0, 0.0, 0.0},
        // Equal components shrink once by 0.71.
        {"右下", 2, 2, 2, 2, 0.5957, 0.5957},
        // Unequal components shrink by 0.95 until short enough (six times here).
        {"右上", 2, -2, 2, -2, 0.6875, -0.6875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        GameState s = OneCritter(4.0);
        testing::EnterMode(s, Mode::Title);
        SteerCritter(s, c.word, 0);
        TCritter& k = s.Critters[0];
        PushThenMove(s);
        EXPECT_EQ(k.X - 300, c.dx1);
        EXPECT_EQ(k.Y - 200, c.dy1);
        PushThenMove(s);
        // Positions add up over both moves, so the second check needs the sum of the two steps.
        EXPECT_EQ(k.X - 300, c.dx1 + c.dx2);
        EXPECT_EQ(k.Y - 200, c.dy1 + c.dy2);
        // The table gives the fractions to four decimals, so the tolerance has to be wider than
        // that rounding.
        EXPECT_NEAR(Approx(k.VX), Approx(c.fx2), 1e-3);
        EXPECT_NEAR(Approx(k.VY), Approx(c.fy2), 1e-3);
    }
}

// Sets the velocity by hand to reach the limiter without a push. (10, 10) becomes (7.1, 7.1),
// whose length of about 10.04 is far over the speed 4, yet the critter moves 7 pixels and keeps
// 0.1. (-2.6875, 1.25) is about 2.96 long and is not shortened; cutting toward zero moves it by
// -2, not -3, so -0.6875 remains.
TEST(CritterMotion, MoveLimitsTruncatesAndKeepsSignedFractions) {
    struct Case {
        Extended vx, vy;
        double speed;
        int dx, dy;
        Extended fx, fy;
    };
    const Case cases[] = {
        // Equal components shrink once and the loop ends, even if still too long.
        {10.0, 10.0, 4.0, 7, 7, 0.1, 0.1},
        // Fractions keep their sign.
        {-2.6875, 1.25, 4.0, -2, 1, -0.6875, 0.25},
        // With speed 0 equal components still shrink only once.
        {2.0, 2.0, 0.0, 1, 1, 0.42, 0.42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Approx(c.vx));
        GameState s = OneCritter(c.speed);
        s.Critters[0].VX = c.vx;
        s.Critters[0].VY = c.vy;
        MoveCritters(s);
        EXPECT_EQ(s.Critters[0].X - 300, c.dx);
        EXPECT_EQ(s.Critters[0].Y - 200, c.dy);
        // These fractions are exact decimals, so only the rounding of the arithmetic has to be
        // allowed for.
        EXPECT_NEAR(Approx(s.Critters[0].VX), Approx(c.fx), 1e-9);
        EXPECT_NEAR(Approx(s.Critters[0].VY), Approx(c.fy), 1e-9);
    }
}

// A diagonal adds h to what each axis already has, while a single direction adds the full speed to
// its own axis and sets the other to 0. For 上 that turns (0.5, 0.25) into (0, -3.75). With no
// direction held both axes become 0, so a critter does not coast.
TEST(CritterMotion, HeldFlagsPushDiagonallyOrAlongOneAxisZeroingTheOther) {
    // Starting from (0.5, 0.25) with Speed 4: h = 0.707 × 4 = 2.828.
    struct Case {
        const char* word;
        Extended vx, vy;
    };
    // The factor is built as a quotient of Extended values, because the checks below ask for exact
    // equality and a double literal 0.707 could already be rounded differently.
    const Extended h = Extended(707) / Extended(1000) * 4;
    const Case cases[] = {
        {"左上", 0.5 - h, 0.25 - h}, {"右上", 0.5 + h, 0.25 - h}, {"左下", 0.5 - h, 0.25 + h},
        {"右下", 0.5 + h, 0.25 + h}, {"上", 0.0, 0.25 - 4.0},     {"下", 0.0, 0.25 + 4.0},
        {"左", 0.5 - 4.0, 0.0},      {"右", 0.5 + 4.0, 0.0},      {"stops", 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        GameState s = OneCritter(4.0);
        testing::EnterMode(s, Mode::Title);
        SteerCritter(s, c.word, 0);
        // The velocity is set after the steering, so that the push alone accounts for the
        // difference that is checked.
        s.Critters[0].VX = 0.5;
        s.Critters[0].VY = 0.25;
        PushByDirections(s, 0);
        EXPECT_EQ(s.Critters[0].VX, c.vx);
        EXPECT_EQ(s.Critters[0].VY, c.vy);
    }
}

TEST(CritterMotion, DirectionIntoAnEdgeIsDroppedWithinSpeedPixelsOfIt) {
    // Within less than Speed pixels of an edge: at 4.2 a position 4 pixels from it is in the
    // zone, at a whole 4.0 it is not, and 3 is. The speeds take turns, as critters of
    // another speed would.
    struct Case {
        double speed;
        const char* word;
        int x, y;
        bool dropped;
    };
    const Case cases[] = {
        {4.2, "上", 300, 4, true},          {4.2, "上", 300, 5, false},
        {4.2, "下", 300, H - 32 - 4, true}, {4.2, "下", 300, H - 32 - 5, false},
        {4.2, "左", 4, 200, true},          {4.2, "左", 5, 200, false},
        {4.2, "右", W - 32 - 4, 200, true}, {4.2, "右", W - 32 - 5, 200, false},
        {4.0, "上", 300, 3, true},          {4.0, "上", 300, 4, false},
        {4.0, "下", 300, H - 32 - 3, true}, {4.0, "下", 300, H - 32 - 4, false},
        {4.0, "左", 3, 200, true},          {4.0, "左", 4, 200, false},
        {4.0, "右", W - 32 - 3, 200, true}, {4.0, "右", W - 32 - 4, 200, false},
        {0.5, "上", 300, 0, true},          {0.5, "上", 300, 1, false},
        {0.5, "右", W - 32, 200, true},     {0.5, "右", W - 33, 200, false},
        {4.2, "上", 300, 4, true},          {4.0, "上", 300, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.word << " at " << c.x << "," << c.y << ", speed " << c.speed);
        GameState s = OneCritter(c.speed);
        testing::EnterMode(s, Mode::Title);
        TCritter& k = s.Critters[0];
        k.X = c.x;
        k.Y = c.y;
        SteerCritter(s, c.word, 0);
        KeepOnSurface(s, 0, W, H);
        CountClearDirs(s, 0);
        // ClearDirs counts the directions not held. Each word here holds one, which leaves 3
        // clear, and dropping it makes all 4 clear.
        EXPECT_EQ(k.ClearDirs, c.dropped ? 4 : 3);
        // Inside the surface nothing is put back.
        EXPECT_EQ(k.X, c.x);
        EXPECT_EQ(k.Y, c.y);
    }
}

// The expected numbers agree with the speed 4 being taken off the outward motion. At the top -5 +
// 4 = -1 still points out, and with no sideways motion it turns up in VX; -1.5 + 4 = 2.5 points
// back inside and stays in VY. Where VX is already 0.5, it is kept and VY becomes 0.
TEST(CritterMotion, EdgesPutTheCritterBackAndTurnItsMotionAlongTheEdge) {
    struct Case {
        const char* edge;
        int x, y;
        Extended vx, vy;
        int xAfter, yAfter;
        Extended vxAfter, vyAfter;
    };
    const Case cases[] = {
        {"top, slides left", 100, -3, 0.0, -5.0, 100, 0, -1.0, 0.0},
        {"top, sideways motion stops the fall", 100, -3, 0.5, -1.5, 100, 0, 0.5, 0.0},
        {"top, bounces down", 100, -3, 0.0, -1.5, 100, 0, 0.0, 2.5},
        {"bottom, slides right", 100, H - 29, 0.0, 5.0, 100, H - 32, 1.0, 0.0},
        {"left, slides up", -3, 100, -5.0, 0.0, 0, 100, 0.0, -1.0},
        {"right, slides down", W - 29, 100, 5.0, 0.0, W - 32, 100, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        GameState s = OneCritter(4.0);
        TCritter& k = s.Critters[0];
        k.X = c.x;
        k.Y = c.y;
        k.VX = c.vx;
        k.VY = c.vy;
        KeepOnSurface(s, 0, W, H);
        EXPECT_EQ(k.X, c.xAfter);
        EXPECT_EQ(k.Y, c.yAfter);
        EXPECT_EQ(k.VX, c.vxAfter);
        EXPECT_EQ(k.VY, c.vyAfter);
    }
}

// Runs whole frames in the order move, push, edges, count. In frame 0 there is nothing to move by
// yet, so Y stays 2, but the push builds up -4 before Up is dropped. Frame 1 moves to -2 and is
// put back to 0 with a motion of 4 downward, which frame 2 spends to reach 4. With no direction
// held the push has then cleared the velocity, so frame 3 stays at 4.
TEST(CritterMotion, CritterHeadingUpIsStoppedNearTheTopAndPutBack) {
    GameState s = OneCritter(4.0);
    testing::EnterMode(s, Mode::Title);
    TCritter& k = s.Critters[0];
    k.Y = 2;
    SteerCritter(s, "上", 0);
    const int expectedY[] = {2, 0, 4, 4};
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        MoveCritters(s);
        PushByDirections(s, 0);
        KeepOnSurface(s, 0, W, H);
        CountClearDirs(s, 0);
        EXPECT_EQ(k.Y, expectedY[frame]);
        // Within Speed of the edge the direction into it is dropped at once.
        EXPECT_FALSE(k.Up);
        EXPECT_EQ(k.ClearDirs, 4);
    }
}

// The player's place is limited in the same call as the critter's, with the same 32 pixels kept
// free at the right, so a frame that skipped the critter call would also skip this limit.
TEST(CritterMotion, PlayerIsHeldOnTheSurfaceByTheCritterPass) {
    GameState s = OneCritter(4.0);
    s.PlayerX = W;
    s.PlayerY = -7;
    KeepOnSurface(s, 0, W, H);
    EXPECT_EQ(s.PlayerX, W - 32);
    EXPECT_EQ(s.PlayerY, 0);
}

// The push is 2 pixels on each axis however far apart the two stand: B is 10 pixels left and 20
// above in one row, 1 pixel above in another. Only the side decides the sign, and a tie counts as
// A being left of and above B.
TEST(CritterMotion, PushApartSeparatesByPositionAndSameSpotGoesLeftAndUp) {
    struct Case {
        const char* name;
        int bx, by;   // A stands at (100, 100)
        Extended ax;  // A's push on each axis (B gets the opposite)
        Extended ay;
    };
    const Case cases[] = {
        {"same spot", 100, 100, -2.0, -2.0},
        {"B left and above", 90, 80, 2.0, 2.0},
        {"B right and above", 110, 99, -2.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variants have to give the same result here; the 200, 200 handed to the sized one
        // must not change the push.
        for (bool sized : {false, true}) {
            GameState s;
            s.Critters.resize(2);
            s.Critters[0].X = s.Critters[0].Y = 100;
            s.Critters[1].X = c.bx;
            s.Critters[1].Y = c.by;
            // Starting VX at 0.5 shows that the push is added to the motion and does not replace
            // it.
            s.Critters[0].VX = s.Critters[1].VX = 0.5;
            if (sized)
                PushApartSized(s, 0, 1, 200, 200);
            else
                PushApart(s, 0, 1);
            EXPECT_EQ(s.Critters[0].VX, 0.5 + c.ax);
            EXPECT_EQ(s.Critters[0].VY, c.ay);
            EXPECT_EQ(s.Critters[1].VX, 0.5 - c.ax);
            EXPECT_EQ(s.Critters[1].VY, -c.ay);
        }
    }
}

TEST(CritterMotion, WordsSetTheFourDirectionsAndRescuing) {
    struct Case {
        const char* word;
        bool up, down, left, right, rescuing;
    };
    const Case cases[] = {
        {"上", true, false, false, false, false},  {"下", false, true, false, false, false},
        {"左", false, false, true, false, false},  {"右", false, false, false, true, false},
        {"左上", true, false, true, false, false}, {"右上", true, false, false, true, false},
        {"左下", false, true, true, false, false}, {"右下", false, true, false, true, false},
        {"間", false, false, false, false, true},  {"stops", false, false, false, false, false},
        {"UP", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        GameState s = OneCritter(4.0);
        testing::EnterMode(s, Mode::Versus);
        TCritter& k = s.Critters[0];
        // All flags start out set, so a row passes only if the word also clears what it does not
        // name. An unknown word such as UP therefore clears everything, as stops does.
        k.Up = k.Down = k.Left = k.Right = k.Rescuing = true;
        SteerCritters(s, c.word, "all");
        EXPECT_EQ(k.Up, c.up);
        EXPECT_EQ(k.Down, c.down);
        EXPECT_EQ(k.Left, c.left);
        EXPECT_EQ(k.Right, c.right);
        EXPECT_EQ(k.Rescuing, c.rescuing);
    }
}

// The second critter is dead in every row and must stay unsteered even where the herd is reached.
// A word for the whole herd does nothing in solo or hundred play, or when the target is not "all".
TEST(CritterMotion, HerdSteeringReachesOnlyLiveCrittersOnTheTitleOrInVersusPlay) {
    struct Case {
        const char* name;
        Mode mode;
        const char* which;
        bool steered;
    };
    const Case cases[] = {
        {"title", Mode::Title, "all", true},     {"versus", Mode::Versus, "all", true},
        {"solo", Mode::Solo, "all", false},      {"hundred", Mode::Hundred, "all", false},
        {"not all", Mode::Title, "some", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s;
        testing::EnterMode(s, c.mode);
        s.Critters.resize(2);
        s.Critters[1].Dead = true;
        SteerCritters(s, "左", c.which);
        EXPECT_EQ(s.Critters[0].Left, c.steered);
        EXPECT_FALSE(s.Critters[1].Left);
    }
}

// Steering by index still works in solo play, where herd steering does not. The rescue word also
// drops the directions held before, and a dead critter ignores it.
TEST(CritterMotion, RescueWordReachesOneLiveCritterInSoloPlay) {
    GameState s;
    testing::EnterMode(s, Mode::Solo);
    s.Critters.resize(2);
    s.Critters[0].Up = s.Critters[0].Right = true;
    s.Critters[1].Dead = true;
    SteerCritter(s, "間", 0);
    SteerCritter(s, "間", 1);
    EXPECT_TRUE(s.Critters[0].Rescuing);
    EXPECT_FALSE(s.Critters[0].Up || s.Critters[0].Right);
    EXPECT_FALSE(s.Critters[1].Rescuing);
}

// The living critter gets the same flags as the corpse, to show that only the dead one is cleared.
TEST(CritterMotion, CorpsesLoseTheirDirections) {
    GameState s;
    s.Critters.resize(2);
    for (TCritter& c : s.Critters) c.Down = c.Left = true;
    s.Critters[1].Dead = true;
    ClearCorpseDirections(s);
    EXPECT_TRUE(s.Critters[0].Down && s.Critters[0].Left);
    EXPECT_FALSE(s.Critters[1].Down || s.Critters[1].Left);
}

}  // namespace
}  // namespace pekorin
