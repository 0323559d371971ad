// The match clock: limits by mode, the top step, the countdown, hurry and time-up.
#pragma once

#include "world/game_state.h"

namespace pekorin {

// TimeLimit, HurryAt, SpeedSetting and PlayerTopStep for this frame of a match.
void SetMatchLimits(GameState& s);
// Counts the tick (with the fire touch test), sets TimeUp and HurryPhase and shows the
// time left: in TimeLeftText and on the clock the window shows.
void RunClock(GameState& s);

}  // namespace pekorin
