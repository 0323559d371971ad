#include "rules/catching.h"

#include "world/boxes.h"
#include "world/motion.h"

namespace pekorin {

namespace {

bool Touch(const TCritter& a, const TCritter& b) {
    return CritterTouches(a, b.X, b.Y, kBoxSide, kBoxSide);
}

// A live critter brings a corpse in the meadow back, unless the player stands on it.
void TryRevive(GameState& s, Services& io, TCritter& corpse, const TCritter& helper) {
    if (!corpse.Dead || !InMeadowInnerBox(s, corpse) || !Touch(helper, corpse) || helper.Dead ||
        PlayerTouches(s, corpse.X, corpse.Y, kBoxSide, kBoxSide))
        return;
    corpse.Dead = false;
    --s.Caught;
    io.PlaySound("復活1");
}

bool Idle(const TCritter& c) {
    return !c.Scared && !c.Rescuing;
}

}  // namespace

void CatchTest(GameState& s, Services& io, int i) {
    TCritter& c = s.Critters[i];
    if (c.Dead) return;
    // Only the critter's middle counts, so the player has to run well into it.
    if (!PlayerTouches(s, c.X + 8, c.Y + 8, 16, 16) || s.TimeUp) return;
    c.Dead = true;
    ++s.Caught;
    io.PlayDeathSound();
    c.Rescuing = false;
}

void PairwiseStep(GameState& s, Services& io, int i) {
    if (!s.Rules().crittersMeet) return;
    for (int j = 0; j < i; ++j) {
        TCritter& a = s.Critters[i];
        TCritter& b = s.Critters[j];
        TryRevive(s, io, a, b);
        TryRevive(s, io, b, a);
        if (Touch(a, b) && a.ClearDirs == 4 && Idle(a) && Idle(b) && a.Dead == b.Dead)
            PushApart(s, i, j);
    }
}

}  // namespace pekorin
