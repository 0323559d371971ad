// Which tune plays, and looping it at its end.
#pragma once

#include "music/media_player.h"
#include "world/game_state.h"

namespace pekorin {

void ChooseTune(GameState& s, MediaPlayer& player);
void LoopTune(MediaPlayer& player);

}  // namespace pekorin
