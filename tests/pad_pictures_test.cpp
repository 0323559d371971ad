// The pictures of a pad's controls: each face button picture fills its own dot and only it,
// every picture is its own, and none draws outside its box.
#include "present/pad_pictures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pekorin {
namespace {

// The value fits in the low 24 bits because At masks off the top byte, and it differs from the
// zero pixels a new surface starts with, so a pixel equal to it must have been drawn.
constexpr uint32_t kInk = 0x123456;

struct Canvas {
    // With the box from 12 to 27 on both axes, 40 pixels leave a margin of 12 on all four sides,
    // where stray drawing can be seen.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_XRGB8888);
    ~Canvas() { SDL_FreeSurface(s); }
    // The pitch counts bytes, so the row is found on a byte pointer before the cast to 32-bit
    // pixels. The mask drops the unused X byte, whatever drawing left in it.
    uint32_t At(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                 y * s->pitch)[x] &
               0xFFFFFF;
    }
    std::string Pixels() const {
        std::string all;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) all += At(x, y) == kInk ? '#' : '.';
        return all;
    }
};

// The box is 16 × 16 at (12, 12): the dots' centres, south first.
const SDL_Rect kBox{12, 12, 16, 16};
// One sample pixel for each dot, in canvas coordinates: South's (20, 25) is (8, 13) within the
// box.
struct Centre {
    PadPicture picture;
    int x, y;
};
const Centre kCentres[] = {{PadPicture::South, 20, 25},
                           {PadPicture::East, 25, 20},
                           {PadPicture::West, 14, 20},
                           {PadPicture::North, 20, 14}};

TEST(PadPictures, EachFaceButtonFillsItsOwnDotAndOnlyIt) {
    for (const Centre& meant : kCentres) {
        Canvas c;
        ASSERT_NE(c.s, nullptr);
        DrawPadPicture(c.s, meant.picture, kBox, kInk);
        for (const Centre& other : kCentres) {
            const bool filled = c.At(other.x, other.y) == kInk;
            EXPECT_EQ(filled, other.picture == meant.picture)
                << static_cast<int>(meant.picture) << " at dot " << static_cast<int>(other.picture);
        }
    }
}

TEST(PadPictures, EveryPictureIsItsOwnAndStaysInItsBox) {
    const PadPicture all[] = {PadPicture::South,    PadPicture::East,  PadPicture::West,
                              PadPicture::North,    PadPicture::Stick, PadPicture::Start,
                              PadPicture::Shoulders};
    // The set holds the ink patterns so far; insert reports false in second when a pattern is
    // already there.
    std::set<std::string> seen;
    for (PadPicture p : all) {
        Canvas c;
        ASSERT_NE(c.s, nullptr);
        DrawPadPicture(c.s, p, kBox, kInk);
        const std::string pixels = c.Pixels();
        EXPECT_TRUE(seen.insert(pixels).second) << static_cast<int>(p) << " looks like another";
        int inked = 0;
        for (int y = 0; y < c.s->h; ++y) {
            for (int x = 0; x < c.s->w; ++x) {
                if (c.At(x, y) != kInk) continue;
                ++inked;
                const bool inside =
                    x >= kBox.x && x < kBox.x + kBox.w && y >= kBox.y && y < kBox.y + kBox.h;
                EXPECT_TRUE(inside) << static_cast<int>(p) << " drew at " << x << "," << y;
            }
        }
        // At least 13 of the box's 256 pixels must be inked.
        EXPECT_GT(inked, 12) << static_cast<int>(p) << " is nearly empty";
    }
}

}  // namespace
}  // namespace pekorin
