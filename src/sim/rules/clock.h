// The match clock: limits by mode, the top step, the countdown, hurry and time-up.
#pragma once

namespace pekorin {

class TForm1;

// TimeLimit, HurryAt, SpeedSetting and PlayerTopStep for this frame of a match.
void SetMatchLimits(TForm1& form);
// Counts the tick (with the fire touch test), sets TimeUp and HurryPhase and shows the
// time left in Label3, Label4 and TimeLeftText.
void RunClock(TForm1& form);

}  // namespace pekorin
