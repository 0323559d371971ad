#include "world/behaviour.h"

#include "kumade/kumade.h"
#include "world/boxes.h"
#include "world/motion.h"

namespace pekorin {

namespace {

// A box of the given side around the player: centred on its corner for the near and
// release boxes, on the middle of its 32 × 32 box for the spacing and rescue boxes.
bool AroundPlayer(const GameState& s, const TCritter& c, int reach, int side) {
    return CritterTouches(c, s.PlayerX - reach, s.PlayerY - reach, side, side);
}

bool InNearBox(const GameState& s, const TCritter& c) {
    return AroundPlayer(s, c, 50, 100);
}
bool InReleaseBox(const GameState& s, const TCritter& c) {
    return AroundPlayer(s, c, 80, 160);
}
bool InSpacingBox(const GameState& s, const TCritter& c) {
    return AroundPlayer(s, c, 100, 232);
}
bool InRescueBox(const GameState& s, const TCritter& c) {
    return AroundPlayer(s, c, 150, 332);
}

bool InMeadowArea(const GameState& s, const TCritter& c) {
    return CritterTouches(c, s.MeadowX, s.MeadowY, kMeadowSide, kMeadowSide);
}
bool TouchesPlayer(const GameState& s, int x, int y) {
    return PlayerTouches(s, x, y, kBoxSide, kBoxSide);
}
bool AtRescuePoint(const GameState& s, const TCritter& c) {
    return CritterTouches(c, s.RescueX, s.RescueY, kBoxSide, kBoxSide);
}

bool HoldsDirection(const TCritter& c) {
    return c.Up || c.Down || c.Left || c.Right;
}

// While critters rescue, the fire stands nearer the meadow, by the mode's row.
void SetRescueParameters(GameState& s, TCritter& c) {
    const ModeRules& r = s.Rules();
    TFieldObject& fire = s.FieldObjects[kFireRecord];
    fire.X = s.MeadowX - r.fireLeftOfMeadow;
    fire.Y = r.fireTop;
    c.FleeStrength = r.fleeStrength;
    c.Speed = r.critterSpeed;
}

// Far from the player the herd spreads out, so that it cannot be caught in one sweep.
void KeepDistance(GameState& s, int i) {
    const TCritter& ci = s.Critters[i];
    if (InSpacingBox(s, ci) || !s.Rules().herdSpreads || ci.Dead) return;
    for (int j = i + 1; j < s.CritterCount(); ++j) {
        const TCritter& cj = s.Critters[j];
        const bool near =
            atari(cj.X - 100, cj.Y - 100, 232, 232, ci.X - 100, ci.Y - 100, 232, 232) != 0;
        if (near && !ci.Rescuing && !cj.Rescuing) PushApartSized(s, i, j, 200, 200);
    }
}

}  // namespace

void AdvanceAnimTick(GameState& s) {
    s.AnimTick += s.HurryPhase ? 3 : 1;
}

void MarkCorpseInMeadow(GameState& s) {
    s.CorpseInMeadow = false;
    for (const TCritter& c : s.Critters)
        if (InMeadowInnerBox(s, c) && c.Dead) s.CorpseInMeadow = true;
}

void SetModeParameters(GameState& s) {
    const ModeRules& r = s.Rules();
    if (s.OnTitle()) {
        s.SpeedSetting = s.SpeedBar;
        s.CritterSetting = s.CritterBar;
    }
    // Critters that rescue take their speed as each decides; the others all at once. A
    // match without rescues drops a flag left over at once; the title screen leaves it to
    // the critter pass.
    if (!r.crittersRescue) {
        for (TCritter& c : s.Critters) {
            if (r.match) c.Rescuing = false;
            c.Speed = r.critterSpeed;
            if (r.fleeStrength != 0) c.FleeStrength = r.fleeStrength;
        }
    }
    for (int i = 0; i < s.CritterCount(); ++i) {
        if (r.crittersRescue) DecideSoloBehaviour(s, i);
        UpdateRescuePoint(s, i);
    }
    // The title screen has no acceleration: the player walks at the chosen speed.
    if (s.OnTitle()) s.PlayerStep = s.SpeedSetting;
}

void DecideSoloBehaviour(GameState& s, int i) {
    TCritter& c = s.Critters[i];
    c.Rescuing = false;
    SetRescueParameters(s, c);

    KeepDistance(s, i);

    const bool mayRescue = s.Caught >= 1 && !c.Dead && s.FewerThanHundred();
    if (!c.Scared && mayRescue && s.CorpseInMeadow) SteerCritter(s, "間", i);

    if (!InRescueBox(s, c) && mayRescue && !InMeadowInnerBox(s, c)) {
        SteerCritter(s, "間", i);
    } else if (s.Caught >= 1 && !c.Dead && InMeadowInnerBox(s, c) && !s.CorpseInMeadow) {
        // Nothing to fetch yet: standing in the meadow is far enough.
        c.Rescuing = false;
    }

    // A corpse under the player's feet cannot be fetched; the critters in the meadow wait.
    if (InMeadowArea(s, c) && TouchesPlayer(s, s.RescueX, s.RescueY) && mayRescue &&
        s.CorpseInMeadow)
        c.Rescuing = false;
}

void UpdateRescuePoint(GameState& s, int i) {
    const TCritter& c = s.Critters[i];
    if (!c.Dead) return;
    if (InMeadowInnerBox(s, c) && !TouchesPlayer(s, c.X, c.Y)) {
        s.RescueX = c.X;
        s.RescueY = c.Y;
    } else {
        s.RescueX = s.MeadowX + kMeadowCentre;
        s.RescueY = s.MeadowY + kMeadowCentre;
    }
}

void UpdateScared(GameState& s, int i) {
    if (!s.Rules().crittersFlee) return;
    TCritter& c = s.Critters[i];
    if (InNearBox(s, c)) {
        // A critter that is being steered keeps its course.
        if (!HoldsDirection(c)) c.Scared = true;
    } else if (!InReleaseBox(s, c)) {
        c.Scared = false;
    }
}

void SteerToRescuePoint(GameState& s, int i) {
    TCritter& c = s.Critters[i];
    if (!c.Rescuing || c.Dead) return;
    if (AtRescuePoint(s, c) || s.Caught == 0) c.Rescuing = false;
    going(c.VX, c.VY, c.X, c.Y, s.RescueX, s.RescueY, c.Speed);
}

void FleePlayer(GameState& s, int i) {
    TCritter& c = s.Critters[i];
    if (c.Scared && !c.Dead && !c.Rescuing && !s.TimeUp)
        nige(c.VX, c.VY, s.PlayerX, s.PlayerY, c.X, c.Y, static_cast<double>(c.FleeStrength));
}

void CarryCorpse(GameState& s, int i) {
    TCritter& c = s.Critters[i];
    if (c.Dead && !InMeadowInnerBox(s, c))
        going(c.VX, c.VY, c.X, c.Y, s.MeadowX + kMeadowCentre, s.MeadowY + kMeadowCentre, 15.0);
}

}  // namespace pekorin
