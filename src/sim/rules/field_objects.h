// Walls, fire and net.
#pragma once

#include "world/game_state.h"

namespace pekorin {

class TForm1;

// Inside the clock: standing in the fire costs a tick and slows the player.
void FireTouchTest(TForm1& form);
// The fire burns critters, the net slows the player.
void HazardPass(TForm1& form);
// The walls push the player character and live critter i back out.
void WallPass(GameState& s, int i);

}  // namespace pekorin
