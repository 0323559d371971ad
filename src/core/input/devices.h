// The two players' devices: game pads, the device buttons, the herd command, the player
// character's walk and the title screen's track-bar rule.
#pragma once

#include <cstdint>

#include "machine/services.h"
#include "world/game_state.h"

namespace pekorin {

// A pad's buttons as bits of its button word. Button 2 chooses on the title menu and goes on
// after a match; the others are play beyond the window's own controls.
inline constexpr uint32_t kPadConfirm = 1u << 1;
inline constexpr uint32_t kPadRestart = 1u << 2;        // button 3: the same mode again
inline constexpr uint32_t kPadSpeedDown = 1u << 4;      // button 5
inline constexpr uint32_t kPadSpeedUp = 1u << 5;        // button 6
inline constexpr uint32_t kPadFewerCritters = 1u << 6;  // button 7
inline constexpr uint32_t kPadMoreCritters = 1u << 7;   // button 8

void PollPads(GameState& s, Services& io);
void ToggleP1Device(GameState& s);
void ToggleP2Device(GameState& s);
void CentreTrackBarsOnArrows(GameState& s, Services& io);
// Pad 1's stick steers the herd while player 1 is on the pad. In a two-player match the herd
// keys steer it too, whatever player 1's device: added to the stick, which they override
// along their own axis; on the mouse, letting the last of them go stops the herd. `before`
// is the input at the last frame's end.
void SendHerdCommand(GameState& s, const HeldInput& now, const HeldInput& before);
// The player character's walk by arrow keys and game pad 2, then the reset of HoldTicks.
void WalkPlayer(GameState& s, Services& io);

}  // namespace pekorin
