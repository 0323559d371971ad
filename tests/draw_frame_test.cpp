/*
 * Runs DrawFrame on a prepared game state and checks what it draws in two ways. Frame collects the
 * list of pictures DrawFrame asks for and has the painter paint it; the tests then look at the
 * names in that list, for choice and order, and at pixels of the painted surface, for place and
 * overlap. The test pictures are plain colours, so one pixel tells which picture lies on top.
 * Drawing also moves the state on, as a corpse turns with each frame, so the number of Frame calls
 * matters.
 */
#include "game/draw_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "extended_approx.h"
#include "fake_platform.h"
#include "present/field_painter.h"

namespace pekorin {
namespace {

using testing::EntryNamed;
using testing::PlainColour;

// A match painted with the plain test pictures, the meadow and the player out of the way,
// and the field objects parked in the bottom-right corner unless a test places them.
struct DrawFrameTest : ::testing::Test {
    DrawFrameTest() { catalogue.Load(testing::SharedTestAssets()); }

    void SetUp() override {
        testing::EnterMode(s, Mode::Solo);
        s.MeadowX = 400;
        s.MeadowY = 250;
        s.PlayerX = 600;
        s.PlayerY = 10;
        for (TFieldObject& f : s.FieldObjects) {
            f.X = 640;
            f.Y = 430;
        }
    }

    // Reads the surface as the last Frame left it. The pitch is in bytes and a pixel takes four;
    // the top byte is dropped as it is no part of the colour.
    uint32_t At(int x, int y) {
        uint32_t value = 0;
        const SDL_Surface* field = painter.Surface();
        const auto* row = static_cast<const uint8_t*>(field->pixels) + y * field->pitch;
        SDL_memcpy(&value, row + 4 * x, 4);
        return value & 0xFFFFFF;
    }
    static uint32_t ColourOf(const char* list, const char* name) {
        return PlainColour(EntryNamed(list, name));
    }
    // Counts on the critter sprites standing in a row in kPictures from entry 17, so index 8 is
    // entry 25. A picture inserted before them shifts all these colours.
    static uint32_t SpriteColour(int index) { return PlainColour(kPictures[17 + index]); }

    // Keeps the drawing order and repeats, so a comparison with the result also checks which
    // picture comes later and how often one is drawn.
    std::vector<std::string> Drawn(std::initializer_list<std::string_view> names) {
        std::vector<std::string> out;
        for (const std::string& p : testing::DrawnNames(form.log.pictures))
            if (std::find(names.begin(), names.end(), p) != names.end()) out.push_back(p);
        return out;
    }
    std::vector<std::string> Frame() {
        // Without this the pictures of the last frame would still be in the list and be painted
        // and counted again.
        form.log.Clear();
        DrawFrame(form.game.state, form.log.pictures);
        painter.Paint(form.log.pictures);
        return testing::DrawnNames(form.log.pictures);
    }

    Catalogue catalogue;
    // Built on the catalogue, which therefore has to be declared above it. The pictures are loaded
    // only in the constructor's body, after the painter exists.
    FieldPainter painter{catalogue};
    testing::TestForm t;
    TForm1& form = t.form;
    GameState& s = t.s;
};

TEST_F(DrawFrameTest, LiveCritterSpriteComesFromVelocityThenWalkPhase) {
    // Guards the offset that SpriteColour uses.
    ASSERT_EQ(kPictures[17].list, "DXImageList5");
    struct Velocity {
        Extended vx, vy;
        int frameA;
    };
    // The vertical speed is looked at first and counts from 1 up: down gives 2, up 0. Below that
    // the horizontal one decides, left 4 and right 6, and if both are below 1 the critter stands
    // with 8. So (-1.0, 0.99) gives 4, and 5 in the second half of the walk.
    const Velocity velocities[] = {
        {5.0, 1.0, 2},       // down wins over right
        {0.0, -1.0, 0},      // up
        {-1.0, 0.99, 4},     // left: the vertical component is below one
        {1.0, -0.99, 6},     // right
        {-7.0, -3.0, 0},     // up wins over left
        {0.999, -0.999, 8},  // a decayed fraction stands
        {-0.5, 0.0, 8},
    };
    struct Tick {
        int32_t tick;
        bool frameA;
    };
    // The walk repeats after 38 ticks and changes frame at 19: 3819 is 100 rounds and 19 ticks, so
    // it shows the second frame.
    const Tick ticks[] = {{0, true},   {18, true}, {19, false},
                          {37, false}, {38, true}, {3819, false}};
    for (const Velocity& v : velocities) {
        for (const Tick& k : ticks) {
            s.Critters.assign(1, TCritter{});
            s.Critters[0].X = 100;
            s.Critters[0].Y = 120;
            s.Critters[0].VX = v.vx;
            s.Critters[0].VY = v.vy;
            s.AnimTick = k.tick;
            const int index = k.frameA ? v.frameA : v.frameA + 1;
            const std::string name = "DXImageList5[" + std::to_string(index) + "]";
            const auto pictures = Frame();
            // The list shows that the sprite was asked for, the pixel below that it landed at the
            // critter's X and Y.
            EXPECT_NE(std::find(pictures.begin(), pictures.end(), name), pictures.end())
                << "vx " << Approx(v.vx) << " vy " << Approx(v.vy) << " tick " << k.tick;
            EXPECT_EQ(At(100, 120), SpriteColour(index)) << name;
        }
    }
}

TEST_F(DrawFrameTest, SpriteCoversThirtyOneOfTheBoxColumns) {
    s.Critters.assign(1, TCritter{});
    s.Critters[0].X = 200;
    s.Critters[0].Y = 100;
    Frame();
    const uint32_t sprite = SpriteColour(8), field = ColourOf("DXbig", "背景");
    // Columns 200 to 230 are 31 wide, while rows 100 to 131 are the full 32. The standing sprite
    // is expected because a new critter has no speed.
    for (int y = 100; y < 132; ++y) {
        EXPECT_EQ(At(200, y), sprite);
        EXPECT_EQ(At(230, y), sprite);
        EXPECT_EQ(At(231, y), field);
    }
    EXPECT_EQ(At(215, 99), field);
    EXPECT_EQ(At(215, 132), field);
}

TEST_F(DrawFrameTest, CorpseSpinsOnItsWayAndStopsInTheMeadow) {
    s.Critters.assign(1, TCritter{});
    TCritter& c = s.Critters[0];
    c.Dead = true;
    c.X = 300;
    c.Y = 100;
    // Each frame adds 20. From 240 the sum would be 260, past 256, and the angle starts again at 0
    // rather than at the remainder 4.
    const int32_t angles[] = {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 0, 20};
    for (int32_t expected : angles) {
        Frame();
        EXPECT_EQ(c.SpinAngle, expected);
        EXPECT_EQ(Drawn({"へんなの影", "へんなの死体"}), std::vector<std::string>{"へんなの影"});
    }

    // The inner box starts 32 pixels into the meadow; a box that only touches it is outside.
    struct Place {
        int dx, dy;
        bool inMeadow;
    };
    // The corpse's box is 32 wide, so at 0 it ends on the inner box's edge at 32 and at 1 it
    // overlaps by a pixel. On the far side 118 only touches and 117 overlaps, which puts the inner
    // box at 32 to 118 both ways.
    const Place places[] = {{0, 40, false},   {1, 40, true},    {40, 40, true},  {85, 85, true},
                            {118, 40, false}, {40, 118, false}, {117, 117, true}};
    for (const Place& p : places) {
        c.X = s.MeadowX + p.dx;
        c.Y = s.MeadowY + p.dy;
        c.SpinAngle = 100;
        Frame();
        EXPECT_EQ(c.SpinAngle, p.inMeadow ? 100 : 120) << p.dx << "," << p.dy;
        EXPECT_EQ(Drawn({"へんなの影", "へんなの死体"}),
                  std::vector<std::string>{p.inMeadow ? "へんなの死体" : "へんなの影"});
    }
}

TEST_F(DrawFrameTest, SpinningCorpseAtTheCornerIsCutOff) {
    s.Critters.assign(1, TCritter{});
    s.Critters[0].Dead = true;
    s.Critters[0].SpinAngle = 236;  // 256 is a full turn, not yet past it
    Frame();
    ASSERT_EQ(s.Critters[0].SpinAngle, 256);
    const uint32_t shadow = SpriteColour(10);
    int shown = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // What shows is the lower right quarter of a 32-pixel picture centred on (0, 0); the
            // rest falls off the surface and must not wrap round to another edge.
            const bool part = x < 16 && y < 16;
            EXPECT_EQ(At(x, y) == shadow, part) << x << "," << y;
            shown += At(x, y) == shadow;
        }
    EXPECT_EQ(shown, 16 * 16);
}

TEST_F(DrawFrameTest, FireFlickersWithTheTickAndWallsAndNetGoOnTop) {
    s.Critters.assign(1, TCritter{});  // one left alive, so no result picture hides the field
    s.Critters[0].X = 560;
    s.Critters[0].Y = 380;
    s.FieldObjects[0] = {300, 200, 40, 40, fkFire};
    s.FieldObjects[1] = {100, 300, 80, 80, fkNet};
    s.FieldObjects[2] = {500, 100, 50, 53, fkSmallWall};
    s.FieldObjects[3] = {320, 230, 50, 198, fkBigWall};
    s.FieldObjects[4] = {200, 50, 40, 40, fkFire};
    struct Case {
        int32_t tick;
        bool hundred;
        std::vector<std::string> pieces;
    };
    // The flame changes every 7 ticks: 14 * 50 + 3 is 3 ticks into a round and shows the first, 14
    // * 50 + 9 the second. Both fires come first although one has index 4, and the net is left out
    // in the hundred mode.
    const Case cases[] = {
        {0, false, {"火1", "火1", "網", "壁小", "壁大"}},
        {6, false, {"火1", "火1", "網", "壁小", "壁大"}},
        {7, false, {"火2", "火2", "網", "壁小", "壁大"}},
        {13, false, {"火2", "火2", "網", "壁小", "壁大"}},
        {14 * 50 + 3, true, {"火1", "火1", "壁小", "壁大"}},
        {14 * 50 + 9, true, {"火2", "火2", "壁小", "壁大"}},
    };
    for (const Case& c : cases) {
        s.AnimTick = c.tick;
        testing::EnterMode(s, c.hundred ? Mode::Hundred : Mode::Solo);
        Frame();
        // Fires first, then walls and net by index.
        EXPECT_EQ(Drawn({"火1", "火2", "網", "壁小", "壁大"}), c.pieces) << c.tick;
        const bool first = c.pieces[0] == "火1";
        // The flame stands 18 pixels left of the fire; the first drops 2, the second rises 5.
        const int top = first ? 202 : 195;
        // For the fire at (300, 200) the flame's corner is (282, 202) or (282, 195), so the pixels
        // one to the left and one above must show something else.
        const uint32_t flame = ColourOf("DXyaku", first ? "火1" : "火2");
        EXPECT_EQ(At(282, top), flame) << c.tick;
        EXPECT_NE(At(281, top), flame) << c.tick;
        EXPECT_NE(At(282, top - 1), flame) << c.tick;
        // The big wall is drawn after, and so over, the flame.
        EXPECT_EQ(At(330, 240), ColourOf("DXyaku", "壁大")) << c.tick;
        EXPECT_EQ(At(120, 320) == ColourOf("DXyaku", "網"), !c.hundred) << c.tick;
    }
}

// Every layer of the field overlaps the next one; where two overlap, the later covers the
// earlier: meadow, fire, critters by index, player, then walls and net by index.
TEST_F(DrawFrameTest, EachLayerCoversTheOnesBeforeIt) {
    s.MeadowX = 100;
    s.MeadowY = 100;
    s.FieldObjects[0] = {150, 150, 40, 40, fkFire};  // the first flame is drawn at (132, 152)
    s.FieldObjects[1] = {175, 190, 80, 80, fkNet};
    s.FieldObjects[2] = {180, 195, 50, 53, fkSmallWall};
    s.Critters.assign(2, TCritter{});
    s.Critters[0].X = 140;
    s.Critters[0].Y = 160;
    s.Critters[1].X = 150;
    s.Critters[1].Y = 170;
    s.Critters[1].VY = 1.0;  // a different sprite, so the two can be told apart
    s.PlayerX = 160;
    s.PlayerY = 180;
    Frame();
    struct Spot {
        const char* what;
        int x, y;
        uint32_t colour;
    };
    // Each spot lies one pixel in from a piece's top left corner, before the next piece begins:
    // the first critter starts at (140, 160) and is read at (141, 161), ahead of the second at
    // (150, 170). Moving a piece means moving its spot.
    const Spot spots[] = {
        {"meadow over the background", 101, 101, ColourOf("DXyaku", "草原")},
        {"fire over the meadow", 133, 153, ColourOf("DXyaku", "火1")},
        {"critter over the fire", 141, 161, SpriteColour(8)},
        {"later critter over the earlier", 151, 171, SpriteColour(2)},
        {"player over the critters", 161, 181, ColourOf("DXTama", "たまちゃん1")},
        {"net over the player", 176, 191, ColourOf("DXyaku", "網")},
        {"later wall over the earlier net", 181, 196, ColourOf("DXyaku", "壁小")},
        {"background outside them all", 99, 99, ColourOf("DXbig", "背景")},
    };
    for (const Spot& spot : spots) EXPECT_EQ(At(spot.x, spot.y), spot.colour) << spot.what;
}

TEST_F(DrawFrameTest, ResultPicturesOnlyInAMatch) {
    struct Case {
        const char* what;
        bool title;
        int critters, caught;
        bool timeUp, soloRecord, hundredRecord;
        int32_t recordTicks;
        std::vector<std::string> results;
    };
    // The title shows no result whatever the flags say. In a match, catching all critters wins
    // over the time running out, and the record picture waits until RecordTicks is past 40. The
    // last case sets the hundred table's flag in Solo mode, so either table's flag has to count.
    const Case cases[] = {
        {"start-up title", true, 0, 0, false, false, false, 0, {}},
        {"title after a record", true, 3, 3, true, true, false, 99, {}},
        {"running", false, 3, 1, false, false, false, 0, {}},
        {"cleared", false, 3, 3, false, false, false, 0, {"クリア"}},
        {"cleared as time ran out", false, 3, 3, true, false, false, 0, {"クリア"}},
        {"time up", false, 3, 2, true, false, false, 0, {"ゲームオーバー"}},
        {"record, waiting", false, 3, 3, false, true, false, 40, {"クリア"}},
        {"record shown", false, 3, 3, false, true, false, 41, {"クリア", "ハイスコア"}},
        {"hundred record", false, 100, 60, true, false, true, 41, {"ゲームオーバー", "ハイスコア"}},
    };
    for (const Case& c : cases) {
        testing::EnterMode(s, c.title ? Mode::Title : Mode::Solo);
        s.Critters.assign(c.critters, TCritter{});
        for (int i = 0; i < c.critters; ++i) s.Critters[i].X = 10 + (i % 20) * 5;
        s.Caught = c.caught;
        s.TimeUp = c.timeUp;
        // The state carries over between cases, so both flags are written each time, or an earlier
        // record would show again.
        s.Table(ScoreTable::Solo).RecordMade = c.soloRecord;
        s.Table(ScoreTable::Hundred).RecordMade = c.hundredRecord;
        s.RecordTicks = c.recordTicks;
        Frame();
        EXPECT_EQ(Drawn({"クリア", "ゲームオーバー", "ハイスコア"}), c.results) << c.what;
        EXPECT_EQ(DrawnName(form.log.pictures.front()), "背景") << c.what;
    }
}

TEST_F(DrawFrameTest, HighScoreHidesAllButTheBottomRow) {
    s.Critters.assign(2, TCritter{});
    s.Caught = 2;
    s.Table(ScoreTable::Solo).RecordMade = true;
    s.RecordTicks = 41;
    Frame();
    const uint32_t high = ColourOf("DXbig", "ハイスコア");
    int covered = 0, bottom = 0;
    for (int y = 0; y < kSurfaceHeight; ++y)
        for (int x = 0; x < kSurfaceWidth; ++x) {
            // The record picture ends one row above the surface's lower edge, so the last row is
            // counted apart and must hold none of its colour.
            if (y < kSurfaceHeight - 1)
                covered += At(x, y) == high;
            else
                bottom += At(x, y) == high;
        }
    EXPECT_EQ(covered, kSurfaceWidth * (kSurfaceHeight - 1));
    EXPECT_EQ(bottom, 0);
}

TEST_F(DrawFrameTest, PlayerWalksInTwoFramesOverTheCritters) {
    s.Critters.assign(1, TCritter{});
    s.Critters[0].X = 300;
    s.Critters[0].Y = 300;
    s.PlayerX = 310;
    s.PlayerY = 300;
    // Ticks 0 and 19 are the first of each walk frame. The player starts 10 pixels right of the
    // critter, so column 310 shows the player and 309 still the critter, whose standing sprite
    // changes from 8 to 9 on the same tick.
    for (int32_t tick : {0, 19}) {
        s.AnimTick = tick;
        Frame();
        const char* name = tick == 0 ? "たまちゃん1" : "たまちゃん2";
        EXPECT_EQ(Drawn({"たまちゃん1", "たまちゃん2"}), std::vector<std::string>{name});
        EXPECT_EQ(At(310, 300), ColourOf("DXTama", name));
        EXPECT_EQ(At(309, 300), SpriteColour(tick == 0 ? 8 : 9));
    }
}

}  // namespace
}  // namespace pekorin
