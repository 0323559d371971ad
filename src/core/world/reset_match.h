#pragma once

#include "world/game_state.h"
#include "world/random.h"

namespace pekorin {

// Shows the lifetime count and rank title, then puts the match back to its start values;
// the critters take new places by chance.
void ResetMatch(GameState& s, Random& random);

}  // namespace pekorin
