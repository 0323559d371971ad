/*
 * Checks the box overlap test and the two steering helpers on small hand-worked numbers. Each
 * overlap case goes through atari and BoxesOverlap in both argument orders, so the two must agree
 * and must not care which box comes first. The steering tests pass in a velocity that going and
 * nige change in place.
 */
#include "kumade/kumade.h"

#include <gtest/gtest.h>

#include "extended_approx.h"
#include "world/boxes.h"

namespace pekorin {
namespace {

struct BoxCase {
    const char* what;
    int x1, y1, w1, h1, x2, y2, w2, h2;
    bool overlap;
};

TEST(Atari, DecidesOverlapOfTwoBoxes) {
    // A box ends just before x + w: one 32 wide at 0 has its last pixel at 31, so a neighbour at
    // 31 overlaps and one at 32 only touches. In the last case x + w lies beyond the largest
    // 32-bit int.
    const BoxCase cases[] = {
        {"same box", 0, 0, 32, 32, 0, 0, 32, 32, true},
        {"inner box wholly inside", 100, 100, 32, 32, 108, 108, 16, 16, true},
        {"outer box wholly around", 108, 108, 16, 16, 100, 100, 32, 32, true},
        {"one pixel shared", 0, 0, 32, 32, 31, 31, 10, 10, true},
        {"edges touch on the right", 0, 0, 32, 32, 32, 0, 32, 32, false},
        {"edges touch below", 0, 0, 32, 32, 0, 32, 32, 32, false},
        {"corners touch", 0, 0, 32, 32, 32, 32, 5, 5, false},
        {"apart left", 100, 0, 10, 10, 0, 0, 10, 10, false},
        {"apart above", 0, 100, 10, 10, 0, 0, 10, 10, false},
        {"negative positions overlap", -20, -20, 32, 32, -5, -5, 10, 10, true},
        {"far out boxes do not wrap", 2147483600, 0, 100, 10, -2147483600, 0, 100, 10, false},
    };
    for (const BoxCase& c : cases) {
        EXPECT_EQ(atari(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2) != 0, c.overlap) << c.what;
        EXPECT_EQ(atari(c.x2, c.y2, c.w2, c.h2, c.x1, c.y1, c.w1, c.h1) != 0, c.overlap)
            << c.what << " (swapped)";
        // The rules' inline copy of the test must decide alike.
        EXPECT_EQ(BoxesOverlap(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.overlap)
            << c.what;
        EXPECT_EQ(BoxesOverlap(c.x2, c.y2, c.w2, c.h2, c.x1, c.y1, c.w1, c.h1), c.overlap)
            << c.what << " (swapped)";
    }
}

TEST(Steering, GoingPushesTowardsTheTargetWithTheGivenSpeed) {
    Extended vx = 0, vy = 0;
    going(vx, vy, 10, 10, 13, 14, 5.0);  // a 3-4-5 triangle
    EXPECT_NEAR(Approx(vx), 3.0, 1e-12);
    EXPECT_NEAR(Approx(vy), 4.0, 1e-12);

    // Two units to the left make 3 - 2 = 1, and vy keeps its 4 because the target is level.
    going(vx, vy, 0, 0, -7, 0, 2.0);  // adds to what is there
    EXPECT_NEAR(Approx(vx), 1.0, 1e-12);
    EXPECT_NEAR(Approx(vy), 4.0, 1e-12);
}

TEST(Steering, NigePushesAwayFromTheThreat) {
    Extended vx = 0, vy = 0;
    // The first point is the threat and the second the one that flees; y grows downwards, so
    // fleeing up gives a negative vy.
    nige(vx, vy, 100, 100, 100, 90, 3.0);  // threat straight below
    EXPECT_NEAR(Approx(vx), 0.0, 1e-12);
    EXPECT_NEAR(Approx(vy), -3.0, 1e-12);

    vx = 0;
    vy = 0;
    nige(vx, vy, 0, 0, 5, 5, 2.0);
    EXPECT_GT(vx, 0);
    EXPECT_GT(vy, 0);
    // Each part is about 1.414; their squares add up to the speed squared, 2 * 2 = 4.
    EXPECT_NEAR(Approx(vx * vx + vy * vy), 4.0, 1e-12);
}

TEST(Steering, CoincidingPointsLeaveTheVelocityAlone) {
    Extended vx = 1.25, vy = -0.5;
    // Between equal points there is no direction, and dividing by the distance would divide by
    // zero.
    going(vx, vy, 7, 8, 7, 8, 15.0);
    nige(vx, vy, 7, 8, 7, 8, 3.0);
    EXPECT_EQ(vx, 1.25);
    EXPECT_EQ(vy, -0.5);
}

}  // namespace
}  // namespace pekorin
