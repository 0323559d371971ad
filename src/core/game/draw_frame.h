// The frame's drawing step: which pictures go where on the play field, in order. The
// presentation layer paints the list; the game only decides it.
#pragma once

#include <cstdint>

#include "machine/draw_list.h"
#include "world/game_state.h"

namespace pekorin {

// Puts the frame's pictures on the draw list; a corpse being carried turns a step.
void DrawFrame(GameState& s, DrawList& pictures);

// The DXImageList5 item of a live critter: its velocity picks the view (vertical motion
// first), the walk phase of animTick picks frame A or B.
int CritterSpriteIndex(const TCritter& critter, int32_t animTick);
// Walk frame A (rather than B) for this tick; drives the critters and the player.
bool WalkFrameA(int32_t animTick);
// The first flame (rather than the second) for this tick.
bool FirstFlame(int32_t animTick);

}  // namespace pekorin
