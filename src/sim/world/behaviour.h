// What critters decide for themselves: per-mode speed, fleeing, spacing, rescuing and
// the carrying of corpses to the meadow.
#pragma once

#include "world/game_state.h"

namespace pekorin {

class TForm1;

void AdvanceAnimTick(GameState& s);
void MarkCorpseInMeadow(GameState& s);
// Reads the track bars on the title screen, so it needs the window.
void SetModeParameters(TForm1& form);
void DecideSoloBehaviour(GameState& s, int i);
void UpdateRescuePoint(GameState& s, int i);
void UpdateScared(GameState& s, int i);
void SteerToRescuePoint(GameState& s, int i);
void FleePlayer(GameState& s, int i);
void CarryCorpse(GameState& s, int i);

}  // namespace pekorin
