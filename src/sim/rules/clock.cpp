#include "rules/clock.h"

#include <stdexcept>
#include <string>

#include "game/form.h"
#include "rules/field_objects.h"

namespace pekorin {

namespace {

// Whole seconds left, rounded up; a count that has just run past zero shows 0, never -0.
std::string SecondsLeftText(int32_t ticksLeft, int32_t framesPerSecond) {
    if (framesPerSecond == 0) throw std::domain_error("FramesPerSecond is 0");
    const Extended seconds = Ceil(Extended(ticksLeft) / Extended(framesPerSecond));
    return std::to_string(seconds.ToInt32());
}

}  // namespace

void SetMatchLimits(TForm1& form) {
    GameState& s = form.state;
    const ModeRules& r = s.Rules();
    if (r.timeLimit != 0) {
        s.TimeLimit = r.timeLimit;
        s.HurryAt = r.hurryAt;
    }
    s.SpeedSetting = r.fixedSpeed != 0 ? r.fixedSpeed : form.hand2.position;

    // The hurry phase of the previous frame decides, so the faster top step arrives one
    // frame after the bar turns red.
    s.PlayerTopStep = s.SpeedSetting;
    // The factor is the extended number nearest to the row's tenths.
    if (s.HurryPhase && r.hurryTenths != 0)
        s.PlayerTopStep =
            Trunc(s.SpeedSetting * (Extended(r.hurryTenths) / Extended(10))).ToInt32();
}

void RunClock(TForm1& form) {
    GameState& s = form.state;
    FireTouchTest(form);
    if (s.Elapsed > s.TimeLimit) s.Elapsed = s.TimeLimit;
    // With every critter dead the clock stands, which freezes the time left for the score.
    if (!s.TimeUp && s.Caught != s.CritterCount()) ++s.Elapsed;
    if (s.Elapsed > s.TimeLimit) s.TimeUp = true;
    s.HurryPhase = s.Elapsed >= s.HurryAt;

    const int32_t ticksLeft = s.TimeLimit - s.Elapsed;
    form.Label3.caption = "　　　　　　　時間切れまであと" +
                          SecondsLeftText(ticksLeft, s.FramesPerSecond) + "秒ですよん";
    form.Label4.width = ticksLeft / 6;
    form.Label4.color = s.HurryPhase ? clRed : clAqua;
    s.TimeLeftText = std::to_string(ticksLeft);
}

}  // namespace pekorin
