// The player character's step size, its acceleration and its walk.
#pragma once

#include "game/services.h"
#include "world/game_state.h"

namespace pekorin {

// In a match: PlayerStepExact and PlayerStep from HoldTicks.
void StepFromHoldTicks(GameState& s);
// In a match, after PlayerTopStep is known: HoldTicks never passes 4·T².
void CapHoldTicks(GameState& s);
// The walk by arrow keys and game pad 2, then the reset of HoldTicks.
void WalkPlayer(GameState& s, Services& io);

}  // namespace pekorin
