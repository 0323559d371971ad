// The two players' devices: game pads, the device buttons, the herd command and the
// title screen's track-bar rule.
#pragma once

#include "game/services.h"
#include "world/game_state.h"

namespace pekorin {

void PollPads(GameState& s, Services& io);
void ToggleP1Device(GameState& s);
void ToggleP2Device(GameState& s);
void CentreTrackBarsOnArrows(GameState& s, Services& io);
void SendHerdCommand(GameState& s);

}  // namespace pekorin
