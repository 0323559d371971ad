/*
 * Checks two ways of redoing only part of a picture against doing the whole. The first test takes
 * one CoveredClientArea through a chain of changes and compares its surface with a plain blit of
 * client and cover, and the rectangle it returns with the pixels that really changed. The second
 * keeps one CoverPainter over a list of contents and compares each picture with that of a painter
 * made for the step. In both, the kept object carries its state onward, so the order of the steps
 * is part of the test.
 */
#include "present/covered_area.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "present/catalogue.h"
#include "present/cover.h"
#include "present/fonts.h"

namespace pekorin {
namespace {

// The pitch counts bytes, so the row is found before the cast to 32-bit pixels. Neither x nor y is
// checked, and callers also write through the returned reference.
uint32_t& At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

SurfacePtr ArgbCover() {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kClientWidth, kClientHeight, 32,
                                                SDL_PIXELFORMAT_ARGB8888));
    // Zero is a clear pixel in ARGB8888. SDL sets a surface with alpha to blend by default, so the
    // plain blits of this cover further down blend it.
    SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

// Pixels of two surfaces of the client area's size that differ.
int Apart(SDL_Surface* a, SDL_Surface* b) {
    int apart = 0;
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x)
            apart += (At(a, x, y) & 0xFFFFFF) != (At(b, x, y) & 0xFFFFFF);
    return apart;
}

// The kept picture is blended again only where the client area or the cover changed; after
// every step it must be the whole client area with the whole cover blended over it, and
// report every pixel it changed.
TEST(CoveredClientArea, EachUpdateIsTheWholeBlendWhateverChanged) {
    SurfacePtr client = NewXrgbSurface(kClientWidth, kClientHeight);
    SurfacePtr cover = ArgbCover();
    const auto paintClient = [&](SDL_Rect r, int seed) {
        // Writes the pixels without clipping, so r must lie within the client area. Another seed
        // changes each pixel it repaints: at (100, 50) red is 700 % 251 = 198 with seed 0 and 199
        // with seed 1.
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                At(client.get(), x, y) =
                    uint32_t(x * 7 + seed) % 251 << 16 | uint32_t(y * 3 + seed) % 241 << 8 | 0x55;
    };
    // Half-transparent, opaque and clear pixels mixed.
    const auto paintCover = [&](SDL_Rect r, uint32_t alpha) {
        // With alpha 0xD8, (20, 30) is clear as 50 divides by 5, (21, 30) is opaque as 21 divides
        // by 3, and (22, 30) takes 0xD8.
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                At(cover.get(), x, y) = ((x + y) % 5 == 0 ? 0u : (x % 3 == 0 ? 0xFFu : alpha))
                                            << 24 |
                                        uint32_t(x * 5) % 256 << 16 | 0x2040;
    };
    const auto clearCover = [&](SDL_Rect r) { SDL_FillRect(cover.get(), &r, 0); };
    const SDL_Rect whole{0, 0, kClientWidth, kClientHeight};
    paintClient(whole, 0);

    struct Step {
        const char* what;
        std::function<void()> change;
        SDL_Rect clientChanged;
        bool covered;
        SDL_Rect area;
        // Takes in what the cover lost as well as what it gained: when the bar goes this is still
        // rows 30 to 87, though the sign that stays ends at row 75.
        SDL_Rect coverChanged;
    };
    const SDL_Rect sign{20, 30, 600, 46}, bar{20, 80, 600, 8}, box{200, 200, 300, 120};
    // Each step works on the pictures the one before left, so they can't be reordered alone. The
    // first reports no client change although the client was just painted: a new object has to
    // blend all of it anyway.
    const Step steps[] = {
        {"the first picture, a sign over it",
         [&] { paintCover(sign, 0xD8); },
         {},
         true,
         sign,
         sign},
        {"the field changes under the sign and beside it",
         [&] {
             paintClient({100, 50, 200, 100}, 1);
         },
         {100, 50, 200, 100},
         true,
         sign,
         {}},
        {"the sign's text changes",
         [&] {
             paintCover({40, 40, 50, 20}, 0x80);
         },
         {},
         true,
         sign,
         {40, 40, 50, 20}},
        {"a bar joins the sign", [&] { paintCover(bar, 0xE0); }, {}, true, {20, 30, 600, 58}, bar},
        {"the bar goes, the field changes under it",
         [&] {
             clearCover(bar);
             paintClient({0, 70, 845, 30}, 2);
         },
         {0, 70, 845, 30},
         true,
         sign,
         {20, 30, 600, 58}},
        {"nothing changes", [] {}, {}, true, sign, {}},
        {"the cover goes", [&] { clearCover(sign); }, {}, false, {}, sign},
        {"the field changes with no cover",
         [&] {
             paintClient({10, 10, 30, 30}, 3);
         },
         {10, 10, 30, 30},
         false,
         {},
         {}},
        {"a box comes where the field changes",
         [&] {
             paintCover(box, 0x40);
             // Columns 250 to 499 of this change lie under the box and 500 to 649 beside it, so
             // one update needs both blended and plain pixels.
             paintClient({250, 250, 400, 50}, 4);
         },
         {250, 250, 400, 50},
         true,
         box,
         box},
    };
    CoveredClientArea kept;
    SurfacePtr before = NewXrgbSurface(kClientWidth, kClientHeight);
    SurfacePtr expected = NewXrgbSurface(kClientWidth, kClientHeight);
    for (const Step& step : steps) {
        step.change();
        SDL_BlitSurface(kept.Surface(), nullptr, before.get(), nullptr);
        const SDL_Rect changed =
            kept.Update(client.get(), step.clientChanged,
                        {step.covered ? cover.get() : nullptr, step.area, step.coverChanged});
        SDL_BlitSurface(client.get(), nullptr, expected.get(), nullptr);
        if (step.covered) SDL_BlitSurface(cover.get(), nullptr, expected.get(), nullptr);
        EXPECT_EQ(Apart(kept.Surface(), expected.get()), 0) << step.what;
        int unreported = 0;
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x) {
                const SDL_Point p{x, y};
                unreported += At(kept.Surface(), x, y) != At(before.get(), x, y) &&
                              !SDL_PointInRect(&p, &changed);
            }
        EXPECT_EQ(unreported, 0) << step.what;
    }
    // After someone drew over it, the whole picture is blended again.
    SDL_FillRect(kept.Surface(), nullptr, 0);
    // The empty rectangles passed next say that nothing changed, so it is Forget that must make
    // Update redo the blackened surface. The cover still holds the box of the last step.
    kept.Forget();
    kept.Update(client.get(), {}, {cover.get(), box, {}});
    SDL_BlitSurface(client.get(), nullptr, expected.get(), nullptr);
    SDL_BlitSurface(cover.get(), nullptr, expected.get(), nullptr);
    EXPECT_EQ(Apart(kept.Surface(), expected.get()), 0);
}

// The cover painter clears only what it showed before: after every content, in any order,
// its picture must be the one a new painter paints, transparent outside the area it gives.
TEST(CoverPainterArea, EachCoverIsPaintedAfreshAndClearOutsideItsArea) {
    // Fonts are started here only if nothing has done so yet. Declared first, they are released
    // after the catalogue and the painters.
    std::optional<FontLibrary> fonts;
    if (!TTF_WasInit()) fonts.emplace();
    UseFontOf(Language::Japanese);
    Catalogue catalogue;
    catalogue.Load(PEKORIN_ASSET_DIR);
    CoverContent paused;
    paused.paused = true;
    CoverContent result;
    result.result = "けっか 12345";
    CoverContent note;
    note.note = "パッド 1 がはずれました";
    CoverContent sign;
    sign.replaySign = "リプレイ 10 / 1640";
    sign.replaySignHint = "Esc";
    sign.replayPosition = 0.25;
    CoverContent signMoved = sign;
    signMoved.replaySign = "リプレイ 1000 / 1640";
    signMoved.replayPosition = 0.75;
    CoverContent keys = sign;
    keys.replayKeys = {"キー", "Space", "→"};
    CoverContent help;
    help.help = true;
    const CoverContent none;
    // Large and small covers follow each other, so leftovers would show: keys to sign drops only
    // the key list, and note comes once after help and once after an empty content.
    const std::vector<const CoverContent*> order{
        &paused, &result, &sign, &signMoved, &keys, &sign, &help, &note, &paused, &none, &note};
    CoverPainter kept(catalogue);
    for (size_t i = 0; i < order.size(); ++i) {
        const CoverPicture cover = kept.Paint(*order[i], Language::Japanese);
        SDL_Surface* painted = cover.picture;
        CoverPainter fresh(catalogue);
        SDL_Surface* expected = fresh.Paint(*order[i], Language::Japanese).picture;
        ASSERT_EQ(painted == nullptr, expected == nullptr) << "step " << i;
        if (!painted) continue;
        const SDL_Rect area = cover.area;
        int wrong = 0, outside = 0;
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x) {
                const SDL_Point p{x, y};
                // Alpha is compared along with the colour, so a clear pixel that kept an old
                // colour counts as wrong too.
                wrong += At(painted, x, y) != At(expected, x, y);
                outside += (At(painted, x, y) >> 24) != 0 && !SDL_PointInRect(&p, &area);
            }
        EXPECT_EQ(wrong, 0) << "step " << i;
        EXPECT_EQ(outside, 0) << "step " << i;
    }
}

}  // namespace
}  // namespace pekorin
