// The player character's step size and its acceleration; the walk itself reads the keys
// and lives with the devices (input/devices.h).
#pragma once

#include "world/game_state.h"

namespace pekorin {

// In a match: PlayerStepExact and PlayerStep from HoldTicks.
void StepFromHoldTicks(GameState& s);
// In a match, after PlayerTopStep is known: HoldTicks never passes 4·T².
void CapHoldTicks(GameState& s);

}  // namespace pekorin
