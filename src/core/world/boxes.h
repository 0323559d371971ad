// The overlap tests the rules share: a critter's or the player's 32 × 32 box against
// another box, and the meadow's inner box where corpses lie.
#pragma once

#include <cstdint>

#include "kumade/kumade.h"
#include "world/game_state.h"

namespace pekorin {

inline constexpr int kBoxSide = 32;
inline constexpr int kMeadowSide = 150;
inline constexpr int kMeadowInset = 32;  // the inner box starts this far inside the meadow
inline constexpr int kMeadowInner = 86;
inline constexpr int kMeadowCentre = 75;  // the centre point's offset from the meadow's corner

// atari's test, here where the compiler sees it: the rules ask it some thousand times a
// frame. 64-bit sums, as there: a box far out near the integer limits must not wrap into
// an overlap.
inline bool BoxesOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2,
                         int32_t w2, int32_t h2) {
    return x1 < int64_t{x2} + w2 && x2 < int64_t{x1} + w1 && y1 < int64_t{y2} + h2 &&
           y2 < int64_t{y1} + h1;
}

inline bool CritterTouches(const TCritter& c, int left, int top, int width, int height) {
    return BoxesOverlap(c.X, c.Y, kBoxSide, kBoxSide, left, top, width, height);
}

inline bool PlayerTouches(const GameState& s, int left, int top, int width, int height) {
    return BoxesOverlap(s.PlayerX, s.PlayerY, kBoxSide, kBoxSide, left, top, width, height);
}

inline bool InMeadowInnerBox(const GameState& s, const TCritter& c) {
    return CritterTouches(c, s.MeadowX + kMeadowInset, s.MeadowY + kMeadowInset, kMeadowInner,
                          kMeadowInner);
}

}  // namespace pekorin
