// Play from the keyboard and one pad where the window's own controls want the mouse: going
// on after a match, the same mode again, and the two track bars. A frame runs these first,
// as it would a click between frames, and a session that presses none of their keys runs
// as if they were not there.
#pragma once

#include "game/game.h"
#include "machine/services.h"

namespace pekorin {

// How long a match's end picture (and a record's congratulation after it) stays before a
// key may leave it: a key held from the match must not skip what it says.
inline constexpr int32_t kEndPictureTicks = 60;

// At a match's end, once its picture has stood: Enter, Space or a pad's button 2 go back to
// the title; R or a pad's button 3 start the same mode again.
void GoOnAfterMatch(Game& game, Services& io);
// On the title: Z and X move the speed bar down and up, C and V the critter bar; a pad's
// buttons 5 and 6, 7 and 8 do the same.
void MoveTrackBarsByKeys(Game& game);

}  // namespace pekorin
