/*
 * Draws three pictures with hand-styled lettering: two titles on a key-coloured ground and a full
 * high score scene. letterMasks supplies a list of masks for each text, and titleLetters stacks
 * shadow, outlines, fills and glints from them. Everything is painted back to front, so the order
 * of calls decides what covers what. In the high score scene that order is sky, hills, stars,
 * confetti and then the two lines of text.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "font.h"
#include "painters.h"

namespace art {
namespace {

// Vertical gradient in a few flat bands, so a title keeps to a small palette.
Rgb banded(Rgb top, Rgb bottom, int y, int y0, int y1, int bands) {
    // The cap at 0.999 keeps the band number at bands - 1 or less, so the last band is exactly the
    // bottom colour. With 6 bands, t = 0.5 gives 3 / 5. There must be at least two bands, and the
    // max guards against a height of zero.
    const double t = std::clamp(double(y - y0) / std::max(1, y1 - y0), 0.0, 0.999);
    return mix(top, bottom, std::floor(t * bands) / (bands - 1));
}

// Paints letters with a fill gradient per letter, then a light and a dark outline.
void titleLetters(Image& img, const std::vector<Mask>& letters,
                  const std::vector<std::pair<Rgb, Rgb>>& fills, Rgb innerRim, int innerWidth,
                  Rgb outerRim, int outerWidth) {
    // The outlines grow from all letters joined, so no letter's rim is painted across its
    // neighbour.
    const Mask all = unionOf(letters);
    const Mask light = dilate(all, innerWidth);
    // Grown from the light mask, so the widths add up: 7 and 4 in clearTitle reach 11 pixels from
    // the letter.
    const Mask dark = dilate(light, outerWidth);
    // A drop shadow gives the letters some weight.
    Mask shadow(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (dark.get(x - 5, y - 6)) shadow.set(x, y);
    // Widest shapes first: each later paint covers the middle of the one before and leaves only a
    // rim showing.
    paint(img, shadow, mix(outerRim, 0x000000, 0.3));
    paint(img, dark, outerRim);
    paint(img, light, innerRim);
    for (size_t i = 0; i < letters.size(); ++i) {
        const Box box = boundsOf(letters[i]);
        // An empty mask has no box to spread a gradient over. It still uses up its place in the
        // list of fills.
        if (box.right < 0) continue;
        // The fills repeat when there are more letters than pairs: with four pairs, the fifth
        // letter takes the first pair again.
        const auto [top, bottom] = fills[i % fills.size()];
        paintWith(img, letters[i],
                  [&](int, int y) { return banded(top, bottom, y, box.top, box.bottom, 6); });
        // A glint along the upper part of each stroke.
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
                if (letters[i].get(x, y) && !letters[i].get(x, y - 3) && letters[i].get(x, y + 3))
                    img.set(x, y, mix(top, 0xFFFFF0, 0.55));
    }
}

// A four-pointed twinkle.
void twinkle(Image& img, int cx, int cy, int size, Rgb colour, Rgb core) {
    for (int d = -size; d <= size; ++d) {
        // The arms taper towards their ends. With size 14 the half-width is 4 at the centre, 1 at
        // distance 11 and 0 from 12 on, which leaves one-pixel tips.
        const int thick = (size - std::abs(d)) / 3;
        for (int t = -thick; t <= thick; ++t) {
            img.set(cx + d, cy + t, colour);
            img.set(cx + t, cy + d, colour);
        }
    }
    img.set(cx, cy, core);
}

}  // namespace

Image clearTitle(int width, int height, Rgb key, bool english) {
    Image img(width, height, key);
    LetteringStyle style{english ? 120 : 150, 3, 4.0, 10, 0x3001, -6};
    const auto letters = letterMasks(english ? "CLEAR!" : "クリア！", style, width, height,
                                     width / 2 - 4, height / 2);
    titleLetters(
        img, letters,
        {{0xFF7A5A, 0xE01E3C}, {0xFFE45A, 0xF08A10}, {0x8AF06A, 0x1EA83A}, {0x7AD0FF, 0x1A5AE0}},
        0xFFF4B4, 7, 0x2A1A5A, 4);
    // Each entry is x, y and size. The positions are absolute and reach x = 608 and y = 415, so
    // they do not follow a change of width or height.
    const int stars[][3] = {{60, 70, 14},   {590, 80, 18}, {90, 380, 12},
                            {560, 370, 16}, {320, 40, 10}, {330, 405, 10}};
    for (const auto& s : stars) twinkle(img, s[0], s[1], s[2], 0xFFD830, 0xFFF4B4);
    return img;
}

Image gameOverTitle(int width, int height, Rgb key, bool english) {
    Image img(width, height, key);
    LetteringStyle style{125, 3, 2.0, 4, 0x3002, -4};
    auto letters = letterMasks(english ? "GAME" : "ゲーム", style, width, height, width / 2, 140);
    style.seed = 0x3003;
    const auto second =
        letterMasks(english ? "OVER" : "オーバー", style, width, height, width / 2, 300);
    // Both words go into one list, so they share a single shadow and outline pass and neither
    // word's rim can cover the other.
    letters.insert(letters.end(), second.begin(), second.end());
    // The outline is pale blue rather than white, so the key colour never eats it.
    titleLetters(img, letters, {{0x3A5AD0, 0x0C1A60}}, 0xDCE8FF, 6, 0x0A1030, 3);
    return img;
}

Image highScorePicture(int width, int height, bool english) {
    Image img(width, height, 0);
    for (int y = 0; y < height; ++y) {
        // The two gradients meet at 60% of the height in the same colour, 0x6A5ACD, so no seam
        // shows there.
        const Rgb sky = y < height * 0.6
                            ? banded(0x14206A, 0x6A5ACD, y, 0, int(height * 0.6), 14)
                            : banded(0x6A5ACD, 0xFFA878, y, int(height * 0.6), height, 10);
        for (int x = 0; x < width; ++x) img.set(x, y, sky);
    }
    // Rolling hills along the bottom.
    for (int x = 0; x < width; ++x) {
        const int back = int(height - 70 + 14 * std::sin(x / 60.0) + 8 * std::sin(x / 23.0 + 1));
        // The waves keep the back hill between height - 92 and height - 48 and the front one
        // between height - 48 and height - 28, so the front crest does not rise above the back
        // one.
        const int front = int(height - 38 + 10 * std::sin(x / 45.0 + 2));
        for (int y = back; y < height; ++y) img.set(x, y, y < front ? 0x2E8A3A : 0x3EA846);
        img.set(x, back, 0x5CC460);
    }

    XorShift rng(0x4001u);
    const Rgb starColours[] = {0xFFF8C0, 0xFFE060, 0xC8E0FF};
    for (int i = 0; i < 90; ++i) {
        const int x = rng.below(width), y = rng.below(height * 55 / 100);
        const Rgb c = starColours[rng.below(3)];
        // Every sixth star is a twinkle, 15 of the 90. Its size takes an extra random number, so
        // changing this ratio moves the later stars and the confetti.
        if (i % 6 == 0)
            twinkle(img, x, y, rng.between(4, 8), c, 0xFFFFFF);
        else
            img.set(x, y, c);
    }
    // Confetti falling over everything.
    const Rgb confetti[] = {0xFF5A7A, 0xFFD040, 0x5AD0FF, 0x8AF06A, 0xD07AFF};
    for (int i = 0; i < 120; ++i) {
        const int x = rng.below(width), y = rng.below(height);
        const Rgb c = confetti[rng.below(5)];
        const bool wide = rng.below(2) == 0;
        fillRect(img, x, y, wide ? 5 : 2, wide ? 2 : 5, c);
    }

    LetteringStyle big{english ? 80 : 96, 3, 3.0, 5, 0x4002, -2};
    const auto title =
        letterMasks(english ? "HIGH SCORE!" : "ハイスコア！", big, width, height, width / 2, 150);
    titleLetters(img, title, {{0xFFF070, 0xF0A010}}, 0xFFFFFF, 5, 0x6A1A08, 4);
    LetteringStyle small{english ? 48 : 56, 2, 4.0, 4, 0x4003, 2};
    const auto cheer =
        letterMasks(english ? "Well done!" : "おめでとう！", small, width, height, width / 2, 285);
    titleLetters(img, cheer,
                 {{0xFF9AC0, 0xF0407A},
                  {0xFFD08A, 0xF08030},
                  {0xB0F08A, 0x40B040},
                  {0x9AD8FF, 0x3A80F0},
                  {0xE0B0FF, 0x9A50E0},
                  {0xFF9AC0, 0xF0407A}},
                 0xFFFFFF, 4, 0x3A1040, 3);
    return img;
}

}  // namespace art
