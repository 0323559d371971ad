#include "present/blend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "present/sdl_owned.h"

namespace pekorin {
namespace {

SurfacePtr NewSurface(int w, int h, Uint32 format) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

Uint32& At(SDL_Surface* s, int x, int y) {
    return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

// Text and the cover are drawn by the game's own blend so that the pictures are the same on
// every machine; on x86 they must stay the pictures SDL's blitter has always made there.
// Every alpha against every pair of source and destination channel values, the
// destination's fourth byte too, on both kinds of destination the game draws on.
TEST(BlendSurface, EveryAlphaAndChannelAsSdlsX86Blitter) {
#if !defined(__x86_64__) && !defined(__i386__)
    GTEST_SKIP() << "SDL's own blitter rounds otherwise without MMX";
#endif
    for (const Uint32 format : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        const SurfacePtr src = NewSurface(256, 256, SDL_PIXELFORMAT_ARGB8888);
        const SurfacePtr sdl = NewSurface(256, 256, format);
        const SurfacePtr ours = NewSurface(256, 256, format);
        ASSERT_TRUE(src && sdl && ours);
        for (Uint32 a = 0; a < 256; ++a) {
            // Red rises, green falls and blue rises with the source value across; each
            // destination channel in its own order down, its fourth byte as well.
            for (Uint32 y = 0; y < 256; ++y)
                for (Uint32 x = 0; x < 256; ++x) {
                    At(src.get(), x, y) = a << 24 | x << 16 | (255 - x) << 8 | x;
                    At(sdl.get(), x, y) = (255 - y) << 24 | y << 16 | y << 8 | (255 - y);
                }
            std::memcpy(ours->pixels, sdl->pixels, static_cast<size_t>(sdl->pitch) * 256);
            SDL_Rect sdlAt{0, 0, 0, 0};
            SDL_Rect ourAt{0, 0, 0, 0};
            ASSERT_EQ(SDL_BlitSurface(src.get(), nullptr, sdl.get(), &sdlAt), 0);
            ASSERT_EQ(BlendSurface(src.get(), ours.get(), &ourAt), 0);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    if (At(sdl.get(), x, y) != At(ours.get(), x, y))
                        FAIL() << "alpha " << a << ", source " << x << ", destination " << y
                               << ": SDL 0x" << std::hex << At(sdl.get(), x, y) << ", ours 0x"
                               << At(ours.get(), x, y);
        }
    }
}

// A caption cut off at a control's edges: the part drawn and the rectangle given back are
// SDL's, wherever the text lies against the clip rectangle.
TEST(BlendSurface, ClippedAsSdlsBlit) {
#if !defined(__x86_64__) && !defined(__i386__)
    GTEST_SKIP() << "SDL's own blitter rounds otherwise without MMX";
#endif
    struct Case {
        const char* what;
        SDL_Rect clip;
        int x, y;
        std::optional<SDL_Rect> from;  // a part of the source, or all of it
    };
    const Case cases[] = {
        {"inside", {10, 10, 60, 40}, 20, 20, {}},
        {"over the left and top edges", {10, 10, 60, 40}, 2, 5, {}},
        {"over the right and bottom edges", {10, 10, 60, 40}, 50, 35, {}},
        {"larger than the clip on every side", {30, 25, 8, 6}, 20, 20, {}},
        {"off the surface to the upper left", {0, 0, 80, 60}, -15, -7, {}},
        {"wholly outside the clip", {10, 10, 20, 20}, 40, 40, {}},
        {"a part of the source", {0, 0, 80, 60}, 20, 20, SDL_Rect{5, 3, 12, 9}},
        {"a part past the source's upper left", {0, 0, 80, 60}, 20, 20, SDL_Rect{-4, -6, 12, 9}},
        {"a part past the source's lower right", {0, 0, 80, 60}, 20, 20, SDL_Rect{24, 15, 12, 9}},
        {"a part, clipped", {25, 22, 30, 30}, 20, 20, SDL_Rect{5, 3, 12, 9}},
        {"a part outside the source", {0, 0, 80, 60}, 20, 20, SDL_Rect{40, 3, 12, 9}},
    };
    const SurfacePtr text = NewSurface(30, 20, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(text);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            At(text.get(), x, y) = static_cast<Uint32>((x * 9 + y * 13) % 256) << 24 | 0x203040u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SurfacePtr sdl = NewSurface(80, 60, SDL_PIXELFORMAT_XRGB8888);
        const SurfacePtr ours = NewSurface(80, 60, SDL_PIXELFORMAT_XRGB8888);
        ASSERT_TRUE(sdl && ours);
        SDL_FillRect(sdl.get(), nullptr, 0xffe0d0c0u);
        SDL_FillRect(ours.get(), nullptr, 0xffe0d0c0u);
        SDL_SetClipRect(sdl.get(), &c.clip);
        SDL_SetClipRect(ours.get(), &c.clip);
        SDL_Rect sdlAt{c.x, c.y, 0, 0};
        SDL_Rect ourAt{c.x, c.y, 0, 0};
        const SDL_Rect* from = c.from ? &*c.from : nullptr;
        SDL_BlitSurface(text.get(), from, sdl.get(), &sdlAt);
        BlendSurface(text.get(), from, ours.get(), &ourAt);
        EXPECT_EQ(std::memcmp(sdl->pixels, ours->pixels, static_cast<size_t>(sdl->pitch) * 60), 0);
        EXPECT_EQ(ourAt.w, sdlAt.w);
        EXPECT_EQ(ourAt.h, sdlAt.h);
        if (sdlAt.w > 0 && sdlAt.h > 0) {
            EXPECT_EQ(ourAt.x, sdlAt.x);
            EXPECT_EQ(ourAt.y, sdlAt.y);
        }
    }
}

}  // namespace
}  // namespace pekorin
