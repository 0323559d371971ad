// Not built yet: its owner replaces this file.
#include "world/player.h"

#include "app/form.h"

namespace pekorin {

void StepFromHoldTicks(GameState&) {}
void CapHoldTicks(GameState&) {}
void WalkPlayer(TForm1&) {}

}  // namespace pekorin
