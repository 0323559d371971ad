// What a cleared match scores, and the most it can: a value in a table above that is no
// score of its mode, which lets the score file's reader tell a value that landed in the
// wrong table from a score.
#pragma once

#include <cstdint>

#include "world/game_state.h"
#include "world/mode.h"

namespace pekorin {

// A hundred-critter match scores the ticks left on its clock.
constexpr int32_t HundredScore(int32_t ticksLeft) {
    return ticksLeft;
}

// A one-player match earns half a point for every tick left and every full six critters
// caught: fewer than six earn nothing.
constexpr int32_t SoloScore(int32_t caught, int32_t ticksLeft) {
    return ((caught / 6) * ticksLeft) / 2;
}

// The clock of a match starts at 0 ticks gone and only counts up, so no more ticks are left
// than the mode's limit; and a match is cleared only once every critter it has is caught,
// which the critter bar caps where the mode does not fix the number. So a hundred-critter
// match scores 800 at most, and a one-player match, of 10 critters at most, 1640 / 2 = 820.
constexpr int32_t MostCritters(Mode mode) {
    const int32_t fixed = RulesOf(mode).fixedCritters;
    return fixed != 0 ? fixed : kCritterBarMax;
}
inline constexpr int32_t kMostHundredScore = HundredScore(RulesOf(Mode::Hundred).timeLimit);
inline constexpr int32_t kMostSoloScore =
    SoloScore(MostCritters(Mode::Solo), RulesOf(Mode::Solo).timeLimit);
// The lifetime count has no such bound: it adds up every match ever cleared.

}  // namespace pekorin
