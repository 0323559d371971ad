// Scoring a cleared match into its table and the lifetime count.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "machine/services.h"
#include "world/game_state.h"

namespace pekorin {

void EnterScores(GameState& s, Services& io);

// The place (from 1) a score would take in a table of the state ("solo" or "hundred"),
// as the game would enter it there; nothing when the table has no place for it.
std::optional<int> PlaceFor(const GameState& s, const std::string& table, int32_t score);

}  // namespace pekorin
