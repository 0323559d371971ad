#include "present/text_blend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "present/fonts.h"
#include "present/sdl_owned.h"

namespace pekorin {
namespace {

// The window's client surface, which every text is drawn on.
SurfacePtr Client(int w, int h, uint32_t fill) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888));
    SDL_FillRect(s.get(), nullptr, fill);
    return s;
}

SurfacePtr Pixel(uint32_t argb) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    std::memcpy(s->pixels, &argb, 4);
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    return s;
}

uint32_t At(SDL_Surface* s, int x, int y) {
    uint32_t v = 0;
    std::memcpy(&v, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    return v;
}

// The blend's arithmetic pinned down on any CPU: each byte weighted and shifted on its own,
// the source's alpha byte weighted 255, opaque pixels copied whole, clear ones left alone.
TEST(TextBlend, WeighsEachByteAsTheX86Blender) {
    struct Case {
        uint32_t source, destination, expected;
    };
    const std::vector<Case> cases = {
        {0x80FFFFFF, 0xFF000000, 0xFD7F7F7F},  // half white on black
        {0x80000000, 0xFFFFFFFF, 0xFD7E7E7E},  // half black on white: 255 * 127 >> 8 = 126
        {0x01FF0000, 0xFF00FF00, 0xFD00FD00},  // nearly clear: the destination barely changes
        {0xFE123456, 0xFF808080, 0xFD113355},  // nearly opaque: each byte shifted down alone
        {0xFF123456, 0xFF808080, 0xFF123456},  // opaque: the source as it is
        {0x00123456, 0xFF808080, 0xFF808080},  // clear: nothing drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " over " + std::to_string(c.destination));
        SurfacePtr dst(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        std::memcpy(dst->pixels, &c.destination, 4);
        BlendText(Pixel(c.source).get(), dst.get(), {0, 0, 1, 1});
        EXPECT_EQ(At(dst.get(), 0, 0), c.expected);
    }
}

// On x86 the game draws text exactly as SDL's own blit there always did: the same pixels,
// within the clip rectangle and past the surface's edges, in every colour the game uses.
TEST(TextBlend, DrawsTheSamePixelsAsSdlOnX86) {
    if (!SDL_HasMMX()) GTEST_SKIP() << "SDL blends with its plain C blender on this CPU";
    const FontLibrary library;
    TTF_Font* font = ControlFont(24, true, false);
    ASSERT_NE(font, nullptr) << ControlFontPath();
    struct Case {
        SDL_Color colour;
        uint32_t background;
        SDL_Rect at;
        SDL_Rect clip;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 255}, 0xFFFFFF, {10, 10, 0, 0}, {0, 0, 400, 80}},
        {{0, 0, 255, 255}, 0xE8E8E8, {-7, 30, 0, 0}, {0, 0, 400, 80}},
        {{255, 255, 255, 255}, 0x336633, {200, -5, 0, 0}, {0, 0, 400, 80}},
        {{128, 128, 128, 255}, 0xF0F0F0, {5, 20, 0, 0}, {40, 25, 150, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        const SurfacePtr text(TTF_RenderUTF8_Blended(font, "説明書を読め Pekorin 123", c.colour));
        ASSERT_NE(text, nullptr);
        SurfacePtr bySdl = Client(400, 80, c.background);
        SurfacePtr ours = Client(400, 80, c.background);
        SDL_SetClipRect(bySdl.get(), &c.clip);
        SDL_SetClipRect(ours.get(), &c.clip);
        SDL_Rect at = c.at;
        SDL_BlitSurface(text.get(), nullptr, bySdl.get(), &at);
        BlendText(text.get(), ours.get(), c.at);
        int differing = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 400; ++x)
                if ((At(bySdl.get(), x, y) & 0xFFFFFF) != (At(ours.get(), x, y) & 0xFFFFFF))
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace pekorin
