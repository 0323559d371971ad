// Which tune plays, and looping it at its end.
#pragma once

#include <array>
#include <cstdint>

#include "machine/frame_output.h"
#include "music/media_player.h"
#include "world/game_state.h"

namespace pekorin {

// The tunes by MusicTrack: the title's, the match's and the hurry phase's.
inline constexpr std::array<const char*, 3> kTuneFiles = {"bgm/menu.mid", "bgm/vs.mid",
                                                          "bgm/non.mid"};

void ChooseTune(GameState& s, MediaPlayer& player, FrameOutput& out, uint64_t now);
void LoopTune(MediaPlayer& player, FrameOutput& out, uint64_t now);

}  // namespace pekorin
