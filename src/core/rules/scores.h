// Scoring a cleared match into its table and the lifetime count.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/services.h"
#include "world/game_state.h"
#include "world/mode.h"

namespace pekorin {

void EnterScores(GameState& s, Services& io);

// The place (from 1) a score would take in a table of the state, as the game would enter it
// there; nothing when the table has no place for it.
std::optional<int> PlaceFor(const GameState& s, ScoreTable table, int32_t score);

}  // namespace pekorin
