#include "rules/clock.h"

#include <string>

#include "rules/field_objects.h"

namespace pekorin {

void SetMatchLimits(GameState& s) {
    const ModeRules& r = s.Rules();
    if (r.timeLimit != 0) {
        s.TimeLimit = r.timeLimit;
        s.HurryAt = r.hurryAt;
    }
    s.SpeedSetting = r.fixedSpeed != 0 ? r.fixedSpeed : s.SpeedBar;

    // The hurry phase of the previous frame decides, so the faster top step arrives one
    // frame after the bar turns red.
    s.PlayerTopStep = s.SpeedSetting;
    // The factor is the extended number nearest to the row's tenths.
    if (s.HurryPhase && r.hurryTenths != 0)
        s.PlayerTopStep =
            Trunc(s.SpeedSetting * (Extended(r.hurryTenths) / Extended(10))).ToInt32();
}

void RunClock(GameState& s) {
    FireTouchTest(s);
    if (s.Elapsed > s.TimeLimit) s.Elapsed = s.TimeLimit;
    // With every critter dead the clock stands, which freezes the time left for the score.
    if (!s.TimeUp && s.Caught != s.CritterCount()) ++s.Elapsed;
    if (s.Elapsed > s.TimeLimit) s.TimeUp = true;
    s.HurryPhase = s.Elapsed >= s.HurryAt;

    const int32_t ticksLeft = s.TimeLimit - s.Elapsed;
    s.shown.ticksLeft = ticksLeft;
    s.shown.hurry = s.HurryPhase;
    s.TimeLeftText = std::to_string(ticksLeft);
}

}  // namespace pekorin
