#include "rules/field_objects.h"

#include "world/boxes.h"

namespace pekorin {

namespace {

// How much of the track bar's step the net and the fire leave, each the extended number
// nearest to its decimal value.
const Extended kNetSlow = Extended(4) / Extended(10);
const Extended kNetSlowHurried = Extended(7) / Extended(10);
const Extended kFireSlow = Extended(6) / Extended(10);
const Extended kFireSlowHurried = Extended(8) / Extended(10);

bool PlayerTouches(const GameState& s, const TFieldObject& o) {
    return PlayerTouches(s, o.X, o.Y, o.Width, o.Height);
}

// The slowed step follows the track bar, not SpeedSetting, so the hundred-critter
// mode's 6 never enters it.
int32_t SlowedStep(const GameState& s, Extended normal, Extended hurry) {
    const Extended factor = s.HurryPhase ? hurry : normal;
    return Ceil(Extended(s.SpeedBar) * factor).ToInt32();
}

// Hazards act only while the match is still running: time left and a critter alive.
bool MatchRunning(const GameState& s) {
    return s.Elapsed <= s.TimeLimit && s.Caught < s.CritterCount();
}

void BurnCritters(GameState& s, Services& io, const TFieldObject& fire) {
    for (TCritter& c : s.Critters) {
        if (!s.InMatch() || c.Dead) continue;
        if (!CritterTouches(c, fire.X, fire.Y, fire.Width, fire.Height)) continue;
        c.Dead = true;
        ++s.Caught;
        io.PlayDeathSound();
    }
}

void SlowInNet(GameState& s, const TFieldObject& net) {
    if (MatchRunning(s) && s.Rules().net && PlayerTouches(s, net))
        s.PlayerStep = SlowedStep(s, kNetSlow, kNetSlowHurried);
}

bool IsWall(const TFieldObject& o) {
    return o.Kind == fkSmallWall || o.Kind == fkBigWall;
}

// Each side pushes the player out only from within two steps of it, so a player deep
// inside a wall is left where it is.
void PushPlayerOut(GameState& s, const TFieldObject& w) {
    if (!PlayerTouches(s, w)) return;
    const int32_t band = 2 * s.PlayerStep;
    const int32_t right = w.X + w.Width;
    const int32_t bottom = w.Y + w.Height;
    if (s.PlayerY + 32 <= w.Y + band && s.PlayerX + 32 >= w.X && w.Y < s.PlayerY + 32 &&
        s.PlayerY < bottom)
        s.PlayerY = w.Y - 32;
    if (bottom - band <= s.PlayerY && s.PlayerY <= bottom && s.PlayerY + 32 > w.Y &&
        s.PlayerY < bottom)
        s.PlayerY = bottom;
    if (s.PlayerX + 32 <= w.X + band && s.PlayerX + 32 >= w.X && s.PlayerY + 32 > w.Y &&
        s.PlayerY < bottom)
        s.PlayerX = w.X - 32;
    if (right - band <= s.PlayerX && s.PlayerX <= right && s.PlayerY + 32 > w.Y &&
        s.PlayerY < bottom)
        s.PlayerX = right;
}

// Running into a wall at a slant turns the push across the wall into speed along it;
// a straight run keeps its velocity and is put back out every frame.
void SlideAlong(Extended& along, Extended& across) {
    if (along < 0) along -= Abs(across);
    if (along > 0) along += Abs(across);
    if (along != 0) across = 0;
}

void PushCritterOut(TCritter& c, const TFieldObject& w) {
    if (c.Dead || !CritterTouches(c, w.X, w.Y, w.Width, w.Height)) return;
    const Extended speed = c.Speed;
    const Extended band = 3 * speed;
    const int32_t right = w.X + w.Width;
    const int32_t bottom = w.Y + w.Height;
    if (c.Y + 32 <= w.Y + band && c.X + 32 > w.X && w.Y < c.Y + 32 && c.Y < bottom) {
        if (c.VY > 0) SlideAlong(c.VX, c.VY);
        c.Y = w.Y - 32;
    }
    if (c.Y >= bottom - band && c.X + 32 > w.X && c.Y + 32 > w.Y && c.Y < bottom) {
        if (c.VY < 0) SlideAlong(c.VX, c.VY);
        c.Y = bottom;
    }
    if (c.X + 32 <= w.X + band && c.X + 32 > w.X && c.Y + 32 > w.Y && c.Y < bottom) {
        if (c.VX > 0) SlideAlong(c.VY, c.VX);
        c.X = w.X - 32;
    }
    if (c.X >= right - band && c.X < right && c.Y + 32 > w.Y && c.Y < bottom) {
        if (c.VX < 0) SlideAlong(c.VY, c.VX);
        c.X = right;
    }

    // Deep inside: only the velocity is turned outwards; the next move carries it out.
    if (!CritterTouches(c, w.X + 8, w.Y + 8, w.Width - 16, w.Height - 16)) return;
    const int32_t midX = w.X + w.Width / 2;
    const int32_t midY = w.Y + w.Height / 2;
    if (c.X > midX) c.VX += speed;
    if (c.X < midX) c.VX -= speed;
    if (c.Y > midY) c.VY += speed;
    if (c.Y < midY) c.VY -= speed;
}

}  // namespace

void FireTouchTest(GameState& s) {
    if (!s.InMatch() || !MatchRunning(s)) return;
    if (!PlayerTouches(s, s.FieldObjects[kFireRecord])) return;
    ++s.Elapsed;
    s.PlayerStep = SlowedStep(s, kFireSlow, kFireSlowHurried);
}

void HazardPass(GameState& s, Services& io) {
    for (const TFieldObject& o : s.FieldObjects) {
        if (o.Kind == fkFire) BurnCritters(s, io, o);
        if (o.Kind == fkNet) SlowInNet(s, o);
    }
}

void WallPass(GameState& s, int i) {
    for (const TFieldObject& o : s.FieldObjects) {
        if (!IsWall(o)) continue;
        PushPlayerOut(s, o);
        PushCritterOut(s.Critters[i], o);
    }
}

}  // namespace pekorin
