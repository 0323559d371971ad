// The overlap tests the rules share: a critter's or the player's 32 × 32 box against
// another box, and the meadow's inner box where corpses lie.
#pragma once

#include "kumade/kumade.h"
#include "world/game_state.h"

namespace pekorin {

inline constexpr int kBoxSide = 32;
inline constexpr int kMeadowSide = 150;
inline constexpr int kMeadowInset = 32;  // the inner box starts this far inside the meadow
inline constexpr int kMeadowInner = 86;
inline constexpr int kMeadowCentre = 75;  // the centre point's offset from the meadow's corner

inline bool CritterTouches(const TCritter& c, int left, int top, int width, int height) {
    return atari(c.X, c.Y, kBoxSide, kBoxSide, left, top, width, height) != 0;
}

inline bool PlayerTouches(const GameState& s, int left, int top, int width, int height) {
    return atari(s.PlayerX, s.PlayerY, kBoxSide, kBoxSide, left, top, width, height) != 0;
}

inline bool InMeadowInnerBox(const GameState& s, const TCritter& c) {
    return CritterTouches(c, s.MeadowX + kMeadowInset, s.MeadowY + kMeadowInset, kMeadowInner,
                          kMeadowInner);
}

}  // namespace pekorin
