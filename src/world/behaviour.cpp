// Not built yet: its owner replaces this file.
#include "world/behaviour.h"

#include "app/form.h"

namespace pekorin {

void AdvanceAnimTick(GameState&) {}
void MarkCorpseInMeadow(GameState&) {}
void SetModeParameters(TForm1&) {}
void DecideSoloBehaviour(GameState&, int) {}
void UpdateRescuePoint(GameState&, int) {}
void UpdateScared(GameState&, int) {}
void SteerToRescuePoint(GameState&, int) {}
void FleePlayer(GameState&, int) {}
void CarryCorpse(GameState&, int) {}

}  // namespace pekorin
