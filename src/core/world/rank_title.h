// The lifetime count and the rank title under the play field.
#pragma once

#include "world/game_state.h"

namespace pekorin {

// The rank title that the lifetime count has earned; a count that earns none leaves the
// line as it was. Not while the line shows the running score.
void ShowRankTitle(GameState& s);
void ShowLifetimeCount(GameState& s);

}  // namespace pekorin
