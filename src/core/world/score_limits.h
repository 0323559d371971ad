// The most a cleared match can score in each table: a value in a table above that is no
// score of its mode, which lets the score file's reader tell a value that landed in the
// wrong table from a score.
#pragma once

#include <cstdint>

#include "world/game_state.h"
#include "world/mode.h"
#include "world/score_tables.h"

namespace pekorin {

// The clock of a match starts at 0 ticks gone and only counts up, so no more ticks are left
// than the mode's limit; and a match is cleared only once every critter it has is caught,
// which the critter bar caps where the mode does not fix the number. So a hundred-critter
// match scores 800 at most, and a one-player match, of 10 critters at most, 1640 / 2 = 820.
constexpr int32_t MostCritters(Mode mode) {
    const int32_t fixed = RulesOf(mode).fixedCritters;
    return fixed != 0 ? fixed : kCritterBarMax;
}

// The most that any mode scoring into the table can score there.
constexpr int32_t MostScore(ScoreTable table) {
    int32_t most = 0;
    for (const ModeRules& r : kModeRules) {
        if (r.table != table) continue;
        const int32_t score = RowOf(table).score({MostCritters(r.mode), r.timeLimit});
        if (score > most) most = score;
    }
    return most;
}
// The lifetime count has no such bound: it adds up every match ever cleared.

}  // namespace pekorin
