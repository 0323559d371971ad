// What the window shows: the frame's steps that decide it, and the one place that writes the
// controls' texts, colours, sizes, positions and visibility from the game state.
#pragma once

#include "world/game_state.h"

namespace pekorin {

struct Game;

// In a hundred-critter match the line under the field shows the time left as the frame
// starts, one frame behind the clock.
void ShowRunningScore(GameState& s);
// The tables as they stand before this frame's scores enter them.
void NoteShownTables(GameState& s);
void CountRecordTicks(GameState& s);

// Writes every control from the state; the frame's last step before its picture is shown.
// Between frames the controls keep what the last frame showed.
void ShowControls(Game& game);

}  // namespace pekorin
