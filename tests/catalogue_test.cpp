/*
 * Loads generated picture and sound files through Catalogue and compares results pixel by pixel on
 * in-memory SDL surfaces. Files come from the shared asset set, or from a ScopedTestAssets
 * directory when a test needs its own pixels or a spoiled file. PixelOf() and Canvas() use plain
 * 0xRRGGBB values, so expected colours can be compared directly. The tests go from loading and
 * lookup through colour keys and load errors to turned and scaled drawing; the CatalogueTurn tests
 * build their pictures by hand and load no files.
 */
#include "present/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "asset_fixture.h"

namespace pekorin {
namespace {

using testing::EntryNamed;
using testing::PlainColour;
using testing::ScopedTestAssets;
using testing::SharedTestAssets;

// Works for surfaces of four bytes a pixel, as the offset is x * 4; rows are stepped by pitch
// because they may be padded. SDL_GetRGB undoes the surface's own channel order, so the result is
// 0xRRGGBB for any 32-bit format.
uint32_t PixelOf(SDL_Surface* s, int x, int y) {
    uint32_t value = 0;
    SDL_LockSurface(s);
    const uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    SDL_memcpy(&value, p, 4);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// In XRGB8888 a pixel value is the colour itself, so rgb goes to SDL_FillRect without SDL_MapRGB.
// The caller owns the surface and must free it or give it to a SurfacePtr.
SDL_Surface* Canvas(int w, int h, uint32_t rgb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_FillRect(s, nullptr, rgb);
    return s;
}

TEST(Catalogue, LoadsEveryItemAtItsSizeAndFindsItByIndexAndName) {
    Catalogue catalogue;
    catalogue.Load(SharedTestAssets());
    for (const PictureEntry& e : kPictures) {
        const Picture& byIndex = catalogue.Get(e.list, e.index);
        // Compares addresses: the picture must point at the row of kPictures, not at a copy of it.
        EXPECT_EQ(byIndex.entry, &e);
        EXPECT_EQ(byIndex.surface->w, e.width) << e.name;
        EXPECT_EQ(byIndex.surface->h, e.height) << e.name;
        // The bottom right pixel is the last one to go wrong if rows are misread or the width is
        // off.
        EXPECT_EQ(PixelOf(byIndex.surface.get(), e.width - 1, e.height - 1), PlainColour(e))
            << e.name;
        // Pictures without a name can be reached by index alone. For the others both lookups must
        // return the same object.
        if (!e.name.empty()) {
            EXPECT_EQ(&catalogue.Find(e.list, e.name), &byIndex);
        }
    }
}

// Every picture holds three stripes: near-white, pure white and its own key colour.
TEST(Catalogue, EachPictureKeysOutItsOwnColourExactly) {
    // kUnder is the canvas colour and shows wherever a pixel was keyed out. The two whites differ
    // by one step in each channel, so a key compared with any tolerance would remove both.
    constexpr uint32_t kNearWhite = 0xFEFEFE, kWhite = 0xFFFFFF, kUnder = 0xC00000;
    ScopedTestAssets assets([](const PictureEntry& e, int x, int) {
        if (x < e.width / 3) return kNearWhite;
        if (x < 2 * e.width / 3) return kWhite;
        return e.transparentRgb;
    });
    Catalogue catalogue;
    catalogue.Load(assets.dir);

    enum Shows { Drawn, Keyed };
    struct Case {
        const char* list;
        const char* name;
        Shows nearWhite, white, ownKey;
    };
    const Case cases[] = {
        {"DXyaku", "火1", Drawn, Keyed, Keyed},            // 24-bit, pure white key
        {"DXyaku", "火2", Keyed, Drawn, Keyed},            // 24-bit, near-white key
        {"DXbig", "クリア", Keyed, Drawn, Keyed},          // 8-bit, near-white key
        {"DXbig", "ゲームオーバー", Drawn, Keyed, Keyed},  // 8-bit, pure white key
        {"DXMENU", "メニュー影2", Drawn, Drawn, Keyed},    // 8-bit, dark green key
        {"DXyaku", "網", Drawn, Keyed, Keyed},             // 4-bit, pure white key
        {"DXyaku", "壁小", Drawn, Drawn, Drawn},           // opaque: its key colour has no effect
        {"DXbig", "ハイスコア", Drawn, Drawn, Drawn},
    };
    // For a picture 84 wide the stripes are columns 0 to 27, 28 to 55 and 56 to 83, and the
    // samples at 0, 42 and 83 fall in one each. They are read from the middle row.
    for (const Case& c : cases) {
        const PictureEntry& e = EntryNamed(c.list, c.name);
        SDL_Surface* canvas = Canvas(e.width + 20, e.height + 20, kUnder);
        Catalogue::Draw(canvas, catalogue.Find(c.list, c.name), 10, 10);
        const int y = 10 + e.height / 2;
        const int xs[] = {10, 10 + e.width / 2, 10 + e.width - 1};
        const uint32_t colours[] = {kNearWhite, kWhite, e.transparentRgb};
        const Shows shows[] = {c.nearWhite, c.white, c.ownKey};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(PixelOf(canvas, xs[i], y), shows[i] == Drawn ? colours[i] : kUnder)
                << c.name << " stripe " << i;
        // The canvas has a margin of ten pixels, and the column just left of the picture must stay
        // untouched.
        EXPECT_EQ(PixelOf(canvas, 9, y), kUnder) << c.name;
        SDL_FreeSurface(canvas);
    }
}

TEST(Catalogue, AnUnusableFileIsAnErrorNamingIt) {
    using Mutate = std::function<void(const std::string& dir)>;
    struct Case {
        const char* what;
        const char* file;
        const char* complaint;
        Mutate mutate;
    };
    // Returns a function that overwrites the file with a valid bitmap of the given shape. The
    // sizes are captured by value because the function runs after this call has ended.
    const auto bmp = [](int w, int h, int bpp) {
        return [=](const std::string& path) {
            testing::WriteBmp(path, w, h, bpp, [](int, int) { return 0x123456u; });
        };
    };
    // The spoiled files keep their other properties right, so that the complaint has one cause:
    // the wrong rate comes with the correct 4818 samples, and the wrong length with the correct
    // 11025 Hz. The text file is not recognised at all, while the one cut to 2000 bytes still
    // starts as a bitmap and fails later, in decoding.
    const Case cases[] = {
        {"missing", "img/DXyaku/3.bmp", "missing",
         [](const std::string& p) { std::filesystem::remove(p); }},
        {"narrower", "img/DXyaku/3.bmp", "size 80 × 105, expected 84 × 105", bmp(80, 105, 24)},
        {"taller", "img/DXTama/1.bmp", "size 32 × 33, expected 32 × 32", bmp(32, 33, 8)},
        {"palette for true colour", "img/DXyaku/3.bmp", "8-bit, expected 24-bit", bmp(84, 105, 8)},
        {"256 colours for 16", "img/DXMENU/1.bmp", "8-bit, expected 4-bit", bmp(280, 97, 8)},
        {"text", "img/DXbig/1.bmp", "not a Windows bitmap",
         [](const std::string& p) {
             testing::WriteFile(p, {'h', 'e', 'l', 'l', 'o'});
         }},
        {"cut short", "img/DXbig/1.bmp", "cannot be decoded",
         [](const std::string& p) { std::filesystem::resize_file(p, 2000); }},
        {"missing sound", "snd/DXoto1/2.wav", "missing",
         [](const std::string& p) { std::filesystem::remove(p); }},
        {"stereo", "snd/DXoto1/0.wav", "2 channels",
         [](const std::string& p) { testing::WriteWav(p, 11025, 5828, 2); }},
        {"rate", "snd/DXoto1/1.wav", "22050 Hz, expected 11025 Hz",
         [](const std::string& p) { testing::WriteWav(p, 22050, 4818); }},
        {"length", "snd/DXoto1/1.wav", "4817 samples, expected 4818",
         [](const std::string& p) { testing::WriteWav(p, 11025, 4817); }},
    };
    for (const Case& c : cases) {
        // A fresh directory for each case, since the file is changed on disk and must not spoil
        // the next case.
        ScopedTestAssets assets;
        const std::string path = assets.dir + c.file;
        c.mutate(path);
        Catalogue catalogue;
        try {
            catalogue.Load(assets.dir);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const AssetError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.complaint), std::string::npos) << c.what << ": " << message;
        }
        // A failed load leaves no picture to find, even when the fault was in a sound.
        EXPECT_THROW(catalogue.Find("DXbig", "背景"), std::out_of_range) << c.what;
    }
}

// A 32 × 32 picture in which every pixel differs, its left column keyed out.
struct CatalogueTurn : ::testing::Test {
    // Source() has no blue and its green stops at 248, so no drawn pixel can equal the canvas
    // colour or the key.
    static constexpr uint32_t kKey = 0x00FF00, kUnder = 0x000040;
    // Red encodes the column and green the row: pixel (3, 5) is 0x182800. A wrong pixel therefore
    // tells where it came from.
    static uint32_t Source(int x, int y) {
        return x == 0 ? kKey : uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8;
    }

    void SetUp() override {
        picture.surface.reset(Canvas(32, 32, 0));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                SDL_Rect r{x, y, 1, 1};
                SDL_FillRect(picture.surface.get(), &r, Source(x, y));
            }
        SDL_SetColorKey(picture.surface.get(), SDL_TRUE, kKey);
        // The canvas is freed with the fixture; the raw pointer is just a shorter way to pass it
        // and must not be freed.
        owned.reset(Canvas(100, 80, kUnder));
        canvas = owned.get();
    }
    Picture picture;
    SurfacePtr owned;
    SDL_Surface* canvas = nullptr;
};

TEST_F(CatalogueTurn, QuarterTurnsGoClockwiseAboutTheCentreAndAreCutAtTheEdges) {
    // Where source pixel (sx, sy) lands, relative to the turned box's top-left corner.
    using Place = std::function<SDL_Point(int sx, int sy)>;
    // A full turn is 256 units, so 64 is a quarter and 320 and -64 wrap round. In the quarter turn
    // the top left pixel (0, 0) lands at (31, 0), the top right, which is clockwise.
    const Place none = [](int sx, int sy) { return SDL_Point{sx, sy}; };
    const Place quarter = [](int sx, int sy) { return SDL_Point{31 - sy, sx}; };
    const Place half = [](int sx, int sy) { return SDL_Point{31 - sx, 31 - sy}; };
    const Place threeQuarters = [](int sx, int sy) { return SDL_Point{sy, 31 - sx}; };
    struct Case {
        int angle, x, y;
        Place place;
    };
    const Case cases[] = {
        {0, 40, 30, none},
        {256, 40, 30, none},
        {64, 40, 30, quarter},
        {320, 40, 30, quarter},
        {128, 40, 30, half},
        {192, 40, 30, threeQuarters},
        {-64, 40, 30, threeQuarters},
        {64, 0, 0, quarter},
        {0, 90, 75, none},
    };
    for (const Case& c : cases) {
        SDL_FillRect(canvas, nullptr, kUnder);
        Catalogue::DrawRotated(canvas, picture, c.x, c.y, 32, 32, 0.5, 0.5, c.angle);
        std::vector<uint32_t> expected(100 * 80, kUnder);
        for (int sy = 0; sy < 32; ++sy)
            for (int sx = 0; sx < 32; ++sx) {
                const SDL_Point p = c.place(sx, sy);
                // The drawing position is the centre of the box. At (40, 30) the box starts at
                // (24, 14); at (0, 0) three quarters of it fall off the canvas, and at (90, 75) it
                // is cut on the right and at the bottom.
                const int dx = c.x - 16 + p.x, dy = c.y - 16 + p.y;
                if (dx >= 0 && dy >= 0 && dx < 100 && dy < 80 && Source(sx, sy) != kKey)
                    expected[dy * 100 + dx] = Source(sx, sy);
            }
        // The whole canvas is compared, so stray pixels outside the box count too, and a failure
        // gives one number instead of thousands of messages.
        int wrong = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) wrong += PixelOf(canvas, x, y) != expected[y * 100 + x];
        EXPECT_EQ(wrong, 0) << "angle " << c.angle << " at " << c.x << "," << c.y;
    }
}

TEST_F(CatalogueTurn, ScalingStretchesANarrowPictureOverTheWholeTarget) {
    // The picture is one column narrower than the target, so drawing it unscaled would leave a
    // column of the canvas colour. The entry is null, so drawing must not depend on it.
    Picture p{nullptr, SurfacePtr(Canvas(31, 32, 0x123456)), nullptr};
    Catalogue::DrawRotated(canvas, p, 50, 40, 32, 32, 0.5, 0.5, 0);
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            // Centre (50, 40) minus half of 32 gives columns 34 to 65 and rows 24 to 55.
            const bool inBox = x >= 34 && x < 66 && y >= 24 && y < 56;
            wrong += PixelOf(canvas, x, y) != (inBox ? 0x123456u : kUnder);
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace pekorin
