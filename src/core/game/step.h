// A frame as one function: the game and the machine's input in, what the frame caused out.
// The machine reads its input before the step and plays, shows and saves the output after
// it; the step calls no machine, so a step run again from a snapshot leaves nothing behind
// but its output.
#pragma once

#include <cstdint>

#include "game/game.h"
#include "machine/frame_input.h"
#include "machine/frame_output.h"
#include "machine/services.h"

namespace pekorin {

// Start-up, before the first step: seed, pads, the first match's table, the settings from
// the track bars, the frame rate, and the tunes read once. The score files are read after
// it, by whoever keeps them.
void StartGame(Game& game, uint32_t seed);

// Takes the input's events in order (held keys, cursor and pads; presses, clicks, drags and
// the shortcut, each run as its handler), then, when asked, runs one tick of the whole game.
// A fault that escapes the frame is reported the first time it happens and the game goes
// back to the title screen, so that a fault that comes back every frame does not raise a box
// every 25 ms.
FrameOutput Step(Game& game, const FrameInput& input);
// The same, into an output the caller keeps (emptied first), so that a steady run of frames
// allocates nothing.
void Step(Game& game, const FrameInput& input, FrameOutput& out);

// The frame routine alone: one tick of the whole game, in a fixed order of steps.
void RunFrameSteps(Game& game, Services& io, uint64_t now);

}  // namespace pekorin
