/*
 * Paints three textures: a brick wall, a sandy field on a key-coloured ground and a meadow. Each
 * function starts its generators from fixed seeds and takes random numbers in a fixed order, so an
 * added or removed draw changes the details that come after it. Layers go from background to
 * detail, with later pixels overwriting earlier ones. The sand and the grass take their broad
 * patches of colour from ValueNoise, while the bricks use the random generator alone.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "painters.h"

namespace art {
namespace {

// Smooth noise in [0, 1): random values on a grid of cells, blended between corners.
class ValueNoise {
  public:
    ValueNoise(uint32_t seed, int cell) : cell_(cell) {
        XorShift rng(seed);
        for (auto& v : grid_) v = double(rng.below(1000)) / 1000.0;
    }
    // Finds the cell holding the pixel, blends its corners along the top and bottom edges, then
    // blends those two results downwards. With a cell of 12, x = 18 gives fx = 1.5, so the value
    // lies halfway between grid columns 1 and 2.
    double at(int x, int y) const {
        const double fx = double(x) / cell_, fy = double(y) / cell_;
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        const double tx = smooth(fx - ix), ty = smooth(fy - iy);
        const double top = lerp(corner(ix, iy), corner(ix + 1, iy), tx);
        const double bottom = lerp(corner(ix, iy + 1), corner(ix + 1, iy + 1), tx);
        return lerp(top, bottom, ty);
    }

  private:
    static constexpr int kSide = 64;
    // The slope is zero at t = 0 and t = 1, so the noise has no visible crease where two cells
    // meet.
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    static double lerp(double a, double b, double t) { return a + (b - a) * t; }
    // The double remainder wraps negative positions too: -1 becomes 63. The pattern therefore
    // repeats every 64 cells.
    double corner(int x, int y) const {
        return grid_[size_t(((y % kSide) + kSide) % kSide) * kSide +
                     size_t(((x % kSide) + kSide) % kSide)];
    }
    int cell_;
    double grid_[kSide * kSide];
};

}  // namespace

Image brickWall(int width, int height) {
    constexpr Rgb kMortar = 0x54545A;
    const Rgb faces[] = {0x9A9AA0, 0x8E8E96, 0xA6A6AA, 0x94949A};
    Image img(width, height, kMortar);
    XorShift rng(0xB41C5u);
    const int brickW = 24, brickH = 10;
    for (int row = 0; row * brickH < height; ++row) {
        const int top = row * brickH;
        // Odd rows start at x = -12, so a half brick fills the left edge and the joints are
        // staggered.
        const int shift = (row % 2) ? brickW / 2 : 0;
        for (int left = -shift; left < width; left += brickW) {
            const Rgb face = faces[rng.below(4)];
            // The end bounds are exclusive and each brick keeps a border of its own, so columns
            // left + 23 and left + 24 both stay mortar between two neighbours.
            const int x0 = left + 1, x1 = left + brickW - 1;  // one column of mortar
            const int y0 = top + 1, y1 = top + brickH - 1;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    Rgb c = face;
                    if (y == y0 || x == x0) c = mix(face, 0xE6E6EA, 0.45);
                    // Comes after the highlight, so the shade wins at the top right and bottom
                    // left corners.
                    if (y == y1 - 1 || x == x1 - 1) c = mix(face, 0x303036, 0.4);
                    img.set(x, y, c);
                }
            // Pits in the stone.
            for (int i = 0; i < 3; ++i) {
                // The margins keep pits off the lit and shaded edges of the brick.
                const int x = rng.between(x0 + 2, x1 - 3), y = rng.between(y0 + 2, y1 - 3);
                img.set(x, y, mix(face, 0x303036, 0.3));
            }
        }
    }
    return img;
}

Image sandyGround(int width, int height, Rgb key) {
    Image img(width, height, key);
    Mask field(width, height);
    fillRoundRect(field, 0, 0, width, height, 22);
    Mask sand(width, height);
    fillRoundRect(sand, 4, 4, width - 8, height - 8, 18);
    // What remains is the band between the two rounded shapes, four pixels wide along the straight
    // sides.
    Mask rimLight = subtract(field, sand);
    paint(img, rimLight, 0x4FA846);
    paint(img, edge(field), 0x2E7A2C);
    ValueNoise noise(0x5A0Du, 12);
    XorShift rng(0x5A0E1u);
    paintWith(img, sand, [&](int x, int y) {
        const double n = noise.at(x, y);
        // The second draw happens only when the first misses, so the count of random numbers used
        // varies from pixel to pixel.
        if (rng.below(40) == 0) return Rgb(0xC8A468);
        if (rng.below(60) == 0) return Rgb(0xF6E2B0);
        return n < 0.35 ? Rgb(0xDCBE80) : n < 0.7 ? Rgb(0xE6CA8C) : Rgb(0xEED498);
    });
    // Pebbles, each a little lit stone.
    for (int i = 0; i < 14; ++i) {
        const int x = rng.between(14, width - 16), y = rng.between(14, height - 16);
        img.set(x, y, 0xA88C60);
        img.set(x + 1, y, 0xA88C60);
        img.set(x, y - 1, 0xCDB48A);
        img.set(x + 1, y + 1, 0x86704C);
    }
    // Grass creeping in over the rim.
    for (int i = 0; i < 40; ++i) {
        const int side = rng.below(4), along = rng.between(24, width - 25);
        const int depth = rng.between(1, 3);
        for (int d = 0; d < depth; ++d) {
            // Sides 0 and 1 are top and bottom, 2 and 3 left and right. Blades start on the
            // outermost sand pixels and grow inwards with d.
            const int x = side == 0 ? along : side == 1 ? along : side == 2 ? 4 + d : width - 5 - d;
            const int y = side == 0 ? 4 + d : side == 1 ? height - 5 - d : along;
            img.set(x, y, 0x58B050);
        }
    }
    return img;
}

Image grassField(int width, int height) {
    const Rgb greens[] = {0x3E9838, 0x48A640, 0x52B04A, 0x5CBA52, 0x66C25A, 0x72CA64};
    ValueNoise broad(0x62A55u, 48);
    ValueNoise fine(0x62A56u, 7);
    XorShift rng(0x62A57u);
    Image img(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double n = 0.65 * broad.at(x, y) + 0.35 * fine.at(x, y) + rng.below(100) / 900.0;
            // The sum can pass 1 because the grain adds up to 0.11, so the clamp is needed: n =
            // 0.5 gives level 2, while n = 1.1 would give 6 and is held at 5.
            const int level = std::clamp(int(n * 6.0 - 0.6), 0, 5);
            img.set(x, y, greens[level]);
        }

    // Tufts: a fan of three dark blades with a light tip on the middle one.
    for (int i = 0; i < 900; ++i) {
        const int x = rng.between(2, width - 3), y = rng.between(4, height - 1);
        const Rgb blade = (i % 3) ? 0x2E8030 : 0x36883A;
        img.set(x, y, blade);
        img.set(x, y - 1, blade);
        img.set(x, y - 2, 0x8AD67A);
        img.set(x - 1, y - 1, blade);
        img.set(x - 2, y - 2, blade);
        img.set(x + 1, y - 1, blade);
        img.set(x + 2, y - 2, blade);
    }

    // Flowers: five petals around a yellow eye.
    const Rgb petals[] = {0xF4F4EC, 0xF8A8C8, 0xFFE060, 0xB8A8F0};
    for (int i = 0; i < 70; ++i) {
        const int x = rng.between(3, width - 4), y = rng.between(3, height - 4);
        const Rgb petal = petals[rng.below(4)];
        img.set(x, y + 2, 0x2E8030);
        img.set(x - 1, y, petal);
        img.set(x + 1, y, petal);
        img.set(x, y - 1, petal);
        img.set(x - 1, y + 1, petal);
        img.set(x + 1, y + 1, petal);
        // Yellow petals get an orange eye, since a yellow one would hardly show.
        img.set(x, y, petal == 0xFFE060 ? 0xE07020 : 0xFFD020);
    }
    return img;
}

}  // namespace art
