// What a rule may ask beyond the game state: the machine's input and message box, the one
// source of chance, the sounds, and the score file. The rules take the state and this; the
// window model owns both and is the only one that knows the controls. The tunes are the
// frame routine's alone.
#pragma once

#include <string_view>

#include "machine/frame_log.h"
#include "machine/platform.h"
#include "world/random.h"

namespace pekorin {

// Held by reference only: the score files sit above this folder, and only the code that
// saves them needs them whole.
struct ScoreFiles;

struct Services {
    Platform& platform;
    Random& random;
    FrameLog& log;  // what the frame played and drew, for the trace and the painter
    ScoreFiles& files;

    // Starts a sound of the catalogue by name and notes it in the frame log.
    void PlaySound(std::string_view name);
    // The death sound: "死亡1" or "死亡2", drawn anew at every death.
    void PlayDeathSound();
};

}  // namespace pekorin
