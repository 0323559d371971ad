// The two players' devices: game pads, the device buttons, the herd command, the player
// character's walk and the title screen's track-bar rule.
#pragma once

#include "machine/services.h"
#include "world/game_state.h"

namespace pekorin {

void PollPads(GameState& s, Services& io);
void ToggleP1Device(GameState& s);
void ToggleP2Device(GameState& s);
void CentreTrackBarsOnArrows(GameState& s, Services& io);
void SendHerdCommand(GameState& s);
// The player character's walk by arrow keys and game pad 2, then the reset of HoldTicks.
void WalkPlayer(GameState& s, Services& io);

}  // namespace pekorin
