// What a rule may ask beyond the game state: the machine's input and message box, the one
// source of chance, the sounds and tunes, and the score file. The rules take the state and
// this; the window model owns both and is the only one that knows the controls.
#pragma once

#include <string_view>

#include "game/frame_log.h"
#include "game/platform.h"
#include "music/media_player.h"
#include "store/rank_files.h"
#include "world/game_state.h"
#include "world/random.h"

namespace pekorin {

struct Services {
    Platform& platform;
    Random& random;
    FrameLog& log;  // what the frame played and drew, for the trace and the painter
    MediaPlayer& music;
    ScoreFiles& files;

    // Starts a sound of the catalogue by name and notes it in the frame log.
    void PlaySound(std::string_view name);
    // The death sound: "死亡1" or "死亡2", drawn anew at every death.
    void PlayDeathSound();
    // A score entered a table, the lifetime count grew or a device was switched: the score
    // file is saved at once, so that a crash later cannot lose it. A failure is shown in a
    // message box and the game goes on.
    void ScoresChanged(const GameState& s);
};

}  // namespace pekorin
