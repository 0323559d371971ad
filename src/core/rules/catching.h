// Catching, deaths and revival.
#pragma once

#include "machine/services.h"
#include "world/game_state.h"

namespace pekorin {

void CatchTest(GameState& s, Services& io, int i);
// Revival and push-apart of critter i against every critter of lower index.
void PairwiseStep(GameState& s, Services& io, int i);

}  // namespace pekorin
