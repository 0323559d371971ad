#include "rules/clock.h"

#include <stdexcept>
#include <string>

#include "game/form.h"
#include "rules/field_objects.h"

namespace pekorin {

namespace {

// The hurry phase's faster top step, each factor the extended number nearest to it.
const Extended kSoloHurry = Extended(15) / Extended(10);
const Extended kVersusHurry = Extended(16) / Extended(10);

// Whole seconds left, rounded up; a count that has just run past zero shows 0, never -0.
std::string SecondsLeftText(int32_t ticksLeft, int32_t framesPerSecond) {
    if (framesPerSecond == 0) throw std::domain_error("FramesPerSecond is 0");
    const Extended seconds = Ceil(Extended(ticksLeft) / Extended(framesPerSecond));
    return std::to_string(seconds.ToInt32());
}

}  // namespace

void SetMatchLimits(TForm1& form) {
    GameState& s = form.state;
    if (!s.TitleShown) {
        s.TimeLimit = 1640;
        s.HurryAt = 1360;
    }
    if (s.HundredPlay) {
        s.TimeLimit = 800;
        s.HurryAt = 400;
    }
    s.SpeedSetting = s.HundredPlay ? 6 : form.hand2.position;

    // The hurry phase of the previous frame decides, so the faster top step arrives one
    // frame after the bar turns red.
    s.PlayerTopStep = s.SpeedSetting;
    if (s.HurryPhase) {
        if (s.SoloPlay) s.PlayerTopStep = Trunc(s.SpeedSetting * kSoloHurry).ToInt32();
        if (s.VersusPlay) s.PlayerTopStep = Trunc(s.SpeedSetting * kVersusHurry).ToInt32();
    }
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
