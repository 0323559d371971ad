// The line over the field once a match has ended and its end picture has stood: the score
// and the place it took, or why it took none, or who won; and the keys to go on. The window
// shows it over the game's picture; the game's own picture and trace do not hold it.
#pragma once

#include <string>

#include "game/game.h"

namespace pekorin {

// Empty while there is nothing to say.
std::string ResultLine(const Game& game);

}  // namespace pekorin
