// What a rule may use beyond the game state: the input the machine gave, the one source of
// chance, and the step's output, where the sounds, the pictures, the scores and the
// messages go. The step builds it for the rules; no rule reaches the machine itself.
#pragma once

#include <string_view>

#include "machine/frame_input.h"
#include "machine/frame_output.h"
#include "world/random.h"

namespace pekorin {

struct Services {
    const HeldInput& input;
    Random& random;
    FrameOutput& out;

    // Starts a sound of the catalogue by name.
    void PlaySound(std::string_view name);
    // The death sound: "死亡1" or "死亡2", drawn anew at every death.
    void PlayDeathSound();
};

}  // namespace pekorin
