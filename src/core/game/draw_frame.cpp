/*
 * Turns the game state into one frame's ordered list of pictures. DrawFrame calls a helper for
 * each layer, and the order of those calls is the order in the list. Walk and flame phases come
 * from AnimTick alone, but the spin angle of a corpse outside the meadow is stored in the critter
 * and advances here, so DrawFrame must run just once per frame.
 */
#include "game/draw_frame.h"

#include <string>

#include "catalogue/catalogue_lookup.h"
#include "world/boxes.h"

namespace pekorin {

namespace {

constexpr int kSpinStep = 20;
constexpr int kFullTurn = 256;
constexpr int kFireLeft = 18;  // the flames stand left of the fire's box
constexpr int kFlame1Drop = 2;
constexpr int kFlame2Rise = 5;
constexpr int kFirePeriod = 14;
constexpr int kWalkPeriod = 38;

// A C++ remainder takes the sign of v, so m is added back: -1 with m = 14 gives -1, then 13. m
// must be positive.
int32_t PositiveMod(int32_t v, int32_t m) {
    return ((v % m) + m) % m;
}

void DrawSprite(DrawList& pictures, int index, int x, int y) {
    pictures.push_back({&GetPicture("DXImageList5", index), x, y});
}

void DrawSpinningCorpse(DrawList& pictures, TCritter& c) {
    c.SpinAngle += kSpinStep;
    // The angle runs 20, 40 and so on to 240; the next step, 260, exceeds 256 and restarts at 0,
    // so a turn takes 13 frames.
    if (c.SpinAngle > kFullTurn) c.SpinAngle = 0;
    DrawCommand turned{&FindPicture("DXImageList5", "へんなの影"), c.X, c.Y};
    turned.turned = true;
    turned.width = kBoxSide;
    turned.height = kBoxSide;
    turned.angle = c.SpinAngle;
    pictures.push_back(turned);
}

void DrawCritters(GameState& s, DrawList& pictures) {
    for (TCritter& c : s.Critters) {
        if (!c.Dead) {
            DrawSprite(pictures, CritterSpriteIndex(c, s.AnimTick), c.X, c.Y);
        } else if (InMeadowInnerBox(s, c)) {
            DrawNamed(pictures, "DXImageList5", "へんなの死体", c.X, c.Y);
        } else {
            DrawSpinningCorpse(pictures, c);
        }
    }
}

void DrawFires(const GameState& s, DrawList& pictures) {
    for (const TFieldObject& f : s.FieldObjects) {
        if (f.Kind != fkFire) continue;
        if (FirstFlame(s.AnimTick))
            DrawNamed(pictures, "DXyaku", "火1", f.X - kFireLeft, f.Y + kFlame1Drop);
        else
            DrawNamed(pictures, "DXyaku", "火2", f.X - kFireLeft, f.Y - kFlame2Rise);
    }
}

void DrawWallsAndNet(const GameState& s, DrawList& pictures) {
    for (const TFieldObject& f : s.FieldObjects) {
        if (f.Kind == fkSmallWall) DrawNamed(pictures, "DXyaku", "壁小", f.X, f.Y);
        if (f.Kind == fkBigWall) DrawNamed(pictures, "DXyaku", "壁大", f.X, f.Y);
        if (f.Kind == fkNet && s.Rules().net) DrawNamed(pictures, "DXyaku", "網", f.X, f.Y);
    }
}

void DrawResults(const GameState& s, DrawList& pictures) {
    if (!s.InMatch()) return;
    // Tested before TimeUp, so catching the last critter wins even when time is up as well.
    if (s.CritterCount() == s.Caught)
        DrawNamed(pictures, "DXbig", "クリア", 0, 0);
    else if (s.TimeUp)
        DrawNamed(pictures, "DXbig", "ゲームオーバー", 0, 0);
    // The congratulation waits a second so that the result is seen first.
    constexpr int32_t kHighScoreDelay = 40;
    if (s.AnyRecordMade() && s.RecordTicks > kHighScoreDelay)
        DrawNamed(pictures, "DXbig", "ハイスコア", 0, 0);
}

}  // namespace

bool WalkFrameA(int32_t animTick) {
    // Ticks 0 to 18 of each 38 give frame A, 19 to 37 frame B.
    return PositiveMod(animTick, kWalkPeriod) < kWalkPeriod / 2;
}

bool FirstFlame(int32_t animTick) {
    return PositiveMod(animTick, kFirePeriod) < kFirePeriod / 2;
}

int CritterSpriteIndex(const TCritter& c, int32_t animTick) {
    // The views are pairs, frame A on the even index and B right after it: VY = 1 gives 2 or 3
    // whatever VX is.
    int frameA = 8;  // standing
    if (c.VY >= 1)
        frameA = 2;
    else if (c.VY <= -1)
        frameA = 0;
    else if (c.VX <= -1)
        frameA = 4;
    else if (c.VX >= 1)
        frameA = 6;
    return WalkFrameA(animTick) ? frameA : frameA + 1;
}

void DrawFrame(GameState& s, DrawList& pictures) {
    DrawNamed(pictures, "DXbig", "背景", 0, 0);
    DrawNamed(pictures, "DXyaku", "草原", s.MeadowX, s.MeadowY);
    DrawFires(s, pictures);
    DrawCritters(s, pictures);
    DrawNamed(pictures, "DXTama", WalkFrameA(s.AnimTick) ? "たまちゃん1" : "たまちゃん2", s.PlayerX,
              s.PlayerY);
    // Added after the critters and the player, so walls and net are painted over them.
    DrawWallsAndNet(s, pictures);
    DrawResults(s, pictures);
}

}  // namespace pekorin
