/*
 * Appends the pictures of one frame to form.log.pictures, from the background through the meadow,
 * fires, critters, player, walls and net to the result banners. The order of the calls in
 * DrawFrame is the order in the list. The walk and the flames take their phase from AnimTick
 * alone, but a spinning corpse keeps its angle in the critter, so drawing changes the game state
 * and has to happen once per tick.
 */
#include "game/draw_frame.h"

#include <string>

#include "game/catalogue_lookup.h"
#include "game/form.h"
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

// The % operator keeps the sign of v, so a negative tick needs the second step: for -1 and 14 it
// gives -1, then 13, a valid phase.
int32_t PositiveMod(int32_t v, int32_t m) {
    return ((v % m) + m) % m;
}

void DrawSprite(TForm1& form, int index, int x, int y) {
    form.log.pictures.push_back({&GetPicture("DXImageList5", index), x, y});
}

void DrawSpinningCorpse(TForm1& form, TCritter& c) {
    c.SpinAngle += kSpinStep;
    // Counting from 0 in steps of 20, the angle reaches 240, then 260 exceeds 256 and restarts at
    // 0, which makes a cycle of 13 ticks.
    if (c.SpinAngle > kFullTurn) c.SpinAngle = 0;
    DrawCommand turned{&FindPicture("DXImageList5", "へんなの影"), c.X, c.Y};
    turned.turned = true;
    turned.width = kBoxSide;
    turned.height = kBoxSide;
    turned.angle = c.SpinAngle;
    form.log.pictures.push_back(turned);
}

void DrawCritters(TForm1& form) {
    GameState& s = form.state;
    for (TCritter& c : s.Critters) {
        if (!c.Dead) {
            DrawSprite(form, CritterSpriteIndex(c, s.AnimTick), c.X, c.Y);
        } else if (InMeadowInnerBox(s, c)) {
            // A corpse inside the inner box lies still: its SpinAngle is not advanced while it is
            // there.
            DrawNamed(form, "DXImageList5", "へんなの死体", c.X, c.Y);
        } else {
            DrawSpinningCorpse(form, c);
        }
    }
}

void DrawFires(TForm1& form) {
    const GameState& s = form.state;
    for (const TFieldObject& f : s.FieldObjects) {
        if (f.Kind != fkFire) continue;
        // The two flame pictures have different vertical offsets. For a fire at 100, 50 the first
        // goes to 82, 52 and the second to 82, 45.
        if (FirstFlame(s.AnimTick))
            DrawNamed(form, "DXyaku", "火1", f.X - kFireLeft, f.Y + kFlame1Drop);
        else
            DrawNamed(form, "DXyaku", "火2", f.X - kFireLeft, f.Y - kFlame2Rise);
    }
}

void DrawWallsAndNet(TForm1& form) {
    const GameState& s = form.state;
    for (const TFieldObject& f : s.FieldObjects) {
        if (f.Kind == fkSmallWall) DrawNamed(form, "DXyaku", "壁小", f.X, f.Y);
        if (f.Kind == fkBigWall) DrawNamed(form, "DXyaku", "壁大", f.X, f.Y);
        // The net can be among the field objects without being drawn; the mode's rules decide.
        if (f.Kind == fkNet && s.Rules().net) DrawNamed(form, "DXyaku", "網", f.X, f.Y);
    }
}

void DrawResults(TForm1& form) {
    const GameState& s = form.state;
    if (!s.InMatch()) return;
    // A full catch is tested first, so it wins over the time running out when both hold.
    if (s.CritterCount() == s.Caught)
        DrawNamed(form, "DXbig", "クリア", 0, 0);
    else if (s.TimeUp)
        DrawNamed(form, "DXbig", "ゲームオーバー", 0, 0);
    // The congratulation waits a second so that the result is seen first.
    constexpr int32_t kHighScoreDelay = 40;
    // Added on top of the result banner, not in place of it, and first when RecordTicks reaches
    // 41.
    if ((s.HundredRecordMade || s.SoloRecordMade) && s.RecordTicks > kHighScoreDelay)
        DrawNamed(form, "DXbig", "ハイスコア", 0, 0);
}

}  // namespace

bool WalkFrameA(int32_t animTick) {
    // Half of 38 is 19: ticks 0 to 18 show the first frame, 19 to 37 the second.
    return PositiveMod(animTick, kWalkPeriod) < kWalkPeriod / 2;
}

bool FirstFlame(int32_t animTick) {
    return PositiveMod(animTick, kFirePeriod) < kFirePeriod / 2;
}

// Vertical movement takes precedence: with VY 1 and VX -3 the result is 2 or 3, not 4 or 5. A
// critter slower than 1 on both axes counts as standing. Each pose has its second walking frame at
// the next index.
int CritterSpriteIndex(const TCritter& c, int32_t animTick) {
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

void DrawNamed(TForm1& form, std::string_view list, std::string_view name, int x, int y) {
    form.log.pictures.push_back({&FindPicture(list, name), x, y});
}

void DrawFrame(TForm1& form) {
    GameState& s = form.state;
    DrawNamed(form, "DXbig", "背景", 0, 0);
    DrawNamed(form, "DXyaku", "草原", s.MeadowX, s.MeadowY);
    DrawFires(form);
    DrawCritters(form);
    DrawNamed(form, "DXTama", WalkFrameA(s.AnimTick) ? "たまちゃん1" : "たまちゃん2", s.PlayerX,
              s.PlayerY);
    DrawWallsAndNet(form);
    DrawResults(form);
}

}  // namespace pekorin
