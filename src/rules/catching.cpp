#include "rules/catching.h"

#include "app/form.h"
#include "kumade/kumade.h"
#include "world/motion.h"

namespace pekorin {

namespace {

bool Touch(const TCritter& a, const TCritter& b) {
    return atari(a.X, a.Y, 32, 32, b.X, b.Y, 32, 32) != 0;
}

bool PlayerTouches(const GameState& s, const TCritter& c) {
    return atari(s.PlayerX, s.PlayerY, 32, 32, c.X, c.Y, 32, 32) != 0;
}

bool InMeadow(const GameState& s, const TCritter& c) {
    return atari(c.X, c.Y, 32, 32, s.MeadowX + 32, s.MeadowY + 32, 86, 86) != 0;
}

// A live critter brings a corpse in the meadow back, unless the player stands on it.
void TryRevive(TForm1& form, TCritter& corpse, const TCritter& helper) {
    GameState& s = form.state;
    if (!corpse.Dead || !InMeadow(s, corpse) || !Touch(helper, corpse) || helper.Dead ||
        PlayerTouches(s, corpse))
        return;
    corpse.Dead = false;
    --s.Caught;
    form.PlaySound("復活1");
}

bool Idle(const TCritter& c) {
    return !c.Scared && !c.Rescuing;
}

}  // namespace

void CatchTest(TForm1& form, int i) {
    GameState& s = form.state;
    TCritter& c = s.Critters[i];
    if (c.Dead) return;
    // Only the critter's middle counts, so the player has to run well into it.
    if (!atari(s.PlayerX, s.PlayerY, 32, 32, c.X + 8, c.Y + 8, 16, 16) || s.TimeUp) return;
    c.Dead = true;
    ++s.Caught;
    form.PlayDeathSound();
    c.Rescuing = false;
}

void PairwiseStep(TForm1& form, int i) {
    GameState& s = form.state;
    if (s.HundredPlay || s.TitleShown) return;
    for (int j = 0; j < i; ++j) {
        TCritter& a = s.Critters[i];
        TCritter& b = s.Critters[j];
        TryRevive(form, a, b);
        TryRevive(form, b, a);
        if (Touch(a, b) && a.ClearDirs == 4 && Idle(a) && Idle(b) && a.Dead == b.Dead)
            PushApart(s, i, j);
    }
}

}  // namespace pekorin
