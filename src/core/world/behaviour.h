// What critters decide for themselves: per-mode speed, fleeing, spacing, rescuing and
// the carrying of corpses to the meadow.
#pragma once

#include "world/game_state.h"

namespace pekorin {

void AdvanceAnimTick(GameState& s);
void MarkCorpseInMeadow(GameState& s);
// The mode's settings for this frame; the title screen also reads the track bars.
void SetModeParameters(GameState& s);
void DecideSoloBehaviour(GameState& s, int i);
void UpdateRescuePoint(GameState& s, int i);
void UpdateScared(GameState& s, int i);
void SteerToRescuePoint(GameState& s, int i);
void FleePlayer(GameState& s, int i);
void CarryCorpse(GameState& s, int i);

}  // namespace pekorin
