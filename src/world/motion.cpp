// Not built yet: its owner replaces this file.
#include "world/motion.h"

#include "app/form.h"

namespace pekorin {

// Same names and signatures as in src/sim/world/motion.cpp, so a program can link just one of the
// two.
Direction DirectionFromWord(std::string_view) { return Direction::Stop; }
void SteerCritters(GameState&, std::string_view, std::string_view) {}
void SteerCritter(GameState&, std::string_view, int) {}
void ClearCorpseDirections(GameState&) {}
// Leaves positions and velocities alone, so calling it moves no critter.
void MoveCritters(GameState&) {}
void PushByDirections(GameState&, int) {}
void KeepOnSurface(GameState&, int, int, int) {}
void CountClearDirs(GameState&, int) {}
void PushApart(GameState&, int, int) {}
void PushApartSized(GameState&, int, int, int, int) {}

}  // namespace pekorin
