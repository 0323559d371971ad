// Walls, fire and net.
#pragma once

#include "machine/services.h"
#include "world/game_state.h"

namespace pekorin {

// Inside the clock: standing in the fire costs a tick and slows the player.
void FireTouchTest(GameState& s);
// The fire burns critters, the net slows the player.
void HazardPass(GameState& s, Services& io);
// The walls push the player character and live critter i back out.
void WallPass(GameState& s, int i);

}  // namespace pekorin
