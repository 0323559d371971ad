// How a test puts the game in a mode.
#pragma once

#include "world/game_state.h"

namespace pekorin::testing {

// Puts the state in a mode as choosing from the menu or going back to the title does, but
// leaves the critters, the field and the clock as the test laid them out. Every test that
// needs a mode goes through here.
inline void EnterMode(GameState& s, Mode mode) {
    s.mode = mode;
}

}  // namespace pekorin::testing
