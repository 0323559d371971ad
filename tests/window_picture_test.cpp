// What the window shows, read back from a software renderer: the client area, painted again
// and sent to the screen only where it changed, under a cover that comes, changes and goes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "asset_fixture.h"
#include "fake_platform.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_popup.h"
#include "present/catalogue.h"
#include "present/field_painter.h"
#include "present/fonts.h"
#include "present/render_window.h"

namespace pekorin {
namespace {

using testing::EntryNamed;

// The pixel at x, y, to read or to write. pitch is in bytes, so the row is found before the cast
// to 32-bit pixels. x and y are not checked against the surface.
uint32_t& At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// After each change the screen, built up by Flip from frame to frame, must equal a picture made
// afresh by RenderClientArea with the cover laid over it. An area the platform failed to repaint
// shows up as pixels left over from an earlier step, so the order of the steps matters.
TEST(WindowPicture, TheScreenIsTheClientAreaUnderTheCoverAfterEveryChange) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        std::optional<FontLibrary> fonts;
        // SDL_ttf may already be running for another test; it is started here only if it is not,
        // and the optional holds it for the length of the block.
        if (!TTF_WasInit()) fonts.emplace();
        UseFontOf(Language::Japanese);
        const WindowPtr window(
            SDL_CreateWindow("picture", 0, 0, kClientWidth, kClientHeight, SDL_WINDOW_HIDDEN));
        ASSERT_TRUE(window) << SDL_GetError();
        const RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
        ASSERT_TRUE(renderer) << SDL_GetError();
        Catalogue catalogue;
        catalogue.Load(PEKORIN_ASSET_DIR);
        FieldPainter painter(catalogue);
        testing::TestForm t;
        SdlPlatform platform(window.get(), renderer.get(), "/nonexistent/");
        PopupMenu menu;
        platform.Attach(&t.form, &painter, &menu);

        const PictureEntry& background = EntryNamed("DXbig", "背景");
        const PictureEntry& critter = EntryNamed("DXImageList5", "");
        // The second critter stands still at 400, 300, so between two frames only the walking
        // one's place needs painting again.
        const auto field = [&](int x) {
            return DrawList{{&background, 0, 0}, {&critter, x, 30}, {&critter, 400, 300}};
        };
        SurfacePtr cover(SDL_CreateRGBSurfaceWithFormat(0, kClientWidth, kClientHeight, 32,
                                                        SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(cover.get(), nullptr, 0);
        SDL_Rect coverArea{0, 0, 0, 0};
        bool covered = false;
        // A sign of mixed see-through pixels in a box; the box is where the cover shows.
        const auto sign = [&](SDL_Rect box, uint32_t seed) {
            // coverArea still names the last sign's box here and must not be changed before this.
            // Without the clearing, a sign shrinking from 600 x 46 to 300 x 20 would leave its old
            // pixels around the new box.
            SDL_FillRect(cover.get(), &coverArea, 0);
            // Every fourth column is opaque and the rest let the field through, so a cover blended
            // twice over shows. The seed sets the green: at x = 21 it is 63 with seed 3 and 105
            // with seed 5, which makes a new text in the same box.
            for (int y = box.y; y < box.y + box.h; ++y)
                for (int x = box.x; x < box.x + box.w; ++x)
                    At(cover.get(), x, y) = (x % 4 ? 0xC0000000u : 0xFF000000u) |
                                            (uint32_t(x) * seed) % 256 << 8 | 0x30;
            coverArea = box;
            covered = true;
            platform.SetCover({cover.get(), coverArea});
        };
        const auto uncover = [&] {
            // The old pixels stay in the surface; the next sign clears them through coverArea.
            covered = false;
            platform.SetCover({});
        };
        const SDL_Rect top{20, 150, 600, 46};
        const struct Step {
            const char* what;
            std::function<void()> change;
            bool menuOpen = false;  // what the menu looks like is not this test's
        } steps[] = {
            {"the first frame", [&] { t.form.log.pictures = field(10); }},
            {"a sign comes", [&] { sign(top, 3); }},
            {"a critter walks under the sign", [&] { t.form.log.pictures = field(12); }},
            {"the sign's text changes", [&] { sign(top, 5); }},
            {"the sign shrinks while the critter walks",
             [&] {
                 sign({20, 150, 300, 20}, 7);
                 t.form.log.pictures = field(200);
             }},
            {"nothing changes", [] {}},
            {"the sign goes", uncover},
            {"the critter walks with no cover", [&] { t.form.log.pictures = field(220); }},
            {"the sign comes back where the critter is",
             [&] {
                 sign({200, 150, 100, 60}, 9);
             }},
            {"the sign goes as the critter walks",
             [&] {
                 uncover();
                 t.form.log.pictures = field(230);
             }},
            {"the menu opens", [&] { menu.Open(300, 200, kClientWidth, kClientHeight); }, true},
            {"the menu closes", [&] { menu.Close(); }},
            {"the menu opens over the sign",
             [&] {
                 sign(top, 11);
                 menu.Open(30, 140, kClientWidth, kClientHeight);
             },
             true},
            {"the menu closes under the sign", [&] { menu.Close(); }},
        };
        SurfacePtr screen = NewXrgbSurface(kClientWidth, kClientHeight);
        for (const Step& step : steps) {
            step.change();
            platform.Flip();
            // Flipped but not compared. The step after it is, and fails if the menu leaves
            // anything behind.
            if (step.menuOpen) continue;
            ASSERT_EQ(SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_XRGB8888,
                                           screen->pixels, screen->pitch),
                      0)
                << SDL_GetError();
            const SurfacePtr expected = RenderClientArea(t.form, painter.Surface());
            ASSERT_TRUE(expected) << SDL_GetError();
            // The whole cover can go on, since outside the box its alpha is 0 and changes nothing.
            if (covered) SDL_BlitSurface(cover.get(), nullptr, expected.get(), nullptr);
            // Counts the pixels that differ. The mask drops the top byte, which in XRGB8888
            // carries no colour.
            int wrong = 0;
            for (int y = 0; y < kClientHeight; ++y)
                for (int x = 0; x < kClientWidth; ++x)
                    wrong += (At(screen.get(), x, y) & 0xFFFFFF) !=
                             (At(expected.get(), x, y) & 0xFFFFFF);
            EXPECT_EQ(wrong, 0) << step.what;
        }
    }
    // After the inner block, so that the window and the renderer are destroyed while video is
    // still up.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace pekorin
