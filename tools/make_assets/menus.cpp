/*
 * Draws the menu pictures in code: ribbons with two lines of lettering, and speech balloons with
 * the critter's face beside them. The two functions at the end pick a look and a fixed seed by
 * index and hand them to one of the two painters. Those build a mask for each shape and paint the
 * masks one over another, so the order of the paint calls decides what covers what. The language
 * switches only the words; colours, sizes and seeds stay the same.
 */
#include <algorithm>
#include <cstdlib>

#include "font.h"
#include "painters.h"

namespace art {
namespace {

constexpr Rgb kWhite = 0xFFFFFF;

// menuBanner() fills this in by position, so a field added or moved here shifts the values there.
struct BannerLook {
    const char* big;
    const char* small;
    Rgb bodyTop, bodyBottom, tail, ink, inkRim, outline, stitch;
    // At least 2, because banner() divides by one less than this.
    int gradientSteps;
    int smallSize;
};

// A ribbon with notched tails, a stitched edge and two lines of lettering. The dark
// outline and shadow keep it readable on the grass field.
Image banner(const BannerLook& look, uint32_t seed) {
    const int w = 280, h = 97;
    Image img(w, h, kWhite);

    Mask tails(w, h);
    fillRoundRect(tails, 2, 30, 52, 56, 4);
    fillRoundRect(tails, w - 54, 30, 52, 56, 4);
    // Cut a V into the outer end of each tail. The notch is 14 pixels deep at y = 58 and loses one
    // pixel for every two rows away from it, reaching 0 at y = 30.
    for (int y = 30; y < 86; ++y) {
        const int notch = 14 - std::abs(y - 58) / 2;
        for (int x = 0; x < notch; ++x) {
            tails.set(2 + x, y, false);
            tails.set(w - 3 - x, y, false);
        }
    }
    Mask body(w, h);
    fillRoundRect(body, 18, 6, w - 36, 80, 22);
    Mask shadow(w, h);
    // The shadow is both shapes moved 3 right and 5 down. The lookups start at (-3, -5), so get
    // has to accept points outside the mask.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (body.get(x - 3, y - 5) || tails.get(x - 3, y - 5)) shadow.set(x, y);

    paint(img, shadow, 0x2C4A2A);
    paint(img, tails, look.tail);
    paint(img, edge(tails), look.outline);
    paintWith(img, body, [&](int, int y) {
        // Flat bands instead of a smooth blend: with 3 steps, rows up to 32 get step 0, rows 33 to
        // 59 step 1 and the rest step 2, mixed at 0, 0.5 and 1. The clamp keeps rows outside the
        // 80 of the body in range.
        const int step = std::clamp((y - 6) * look.gradientSteps / 80, 0, look.gradientSteps - 1);
        return mix(look.bodyTop, look.bodyBottom, double(step) / (look.gradientSteps - 1));
    });
    paint(img, dilate(edge(body), 1), look.outline);
    // Stitches just inside the edge, like a sewn ribbon.
    Mask inner(w, h);
    fillRoundRect(inner, 24, 12, w - 48, 68, 17);
    const Mask seam = edge(inner);
    // Stitch and gap follow x + y in runs of four: sums 0 to 3 are drawn, 4 to 7 are left out.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (seam.get(x, y) && ((x + y) / 4) % 2 == 0) img.set(x, y, look.stitch);

    LetteringStyle bigStyle{34, 2, 5.0, 2, seed, 1};
    LetteringStyle smallStyle{look.smallSize, 1, 4.0, 1, seed + 7, 1};
    const Mask top = unionOf(letterMasks(look.big, bigStyle, w, h, w / 2, 33));
    const Mask bottom = unionOf(letterMasks(look.small, smallStyle, w, h, w / 2, 66));
    const Mask letters = unite(top, bottom);
    // Taking the letters out of their own grown shape leaves just the rim around them.
    paint(img, subtract(dilate(letters, 2), letters), look.inkRim);
    paint(img, letters, look.ink);
    return img;
}

Image critterPortrait(Rgb background) {
    // The front-facing critter's head and bill, doubled.
    const Image sprite = critter(2);
    Image img(50, 36, background);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 50; ++x) {
            // Columns 3 to 27 and rows 0 to 17 of the sprite hold the head and bill; halving x and
            // y turns each pixel into a 2 by 2 block. Pure white counts as empty, and the eyes
            // survive because their white is slightly darker.
            const Rgb c = sprite.at(3 + x / 2, y / 2);
            if (c != kWhite) img.set(x, y, c);
        }
    return img;
}

struct CommentLook {
    int width;
    Rgb key;
    const char* line1;
    const char* line2;
    bool faceOnLeft;
    Rgb fill, outline, ink;
};

Image comment(const CommentLook& look, uint32_t seed) {
    const int w = look.width, h = 100;
    Image img(w, h, look.key);
    const int faceW = 50;
    // The face takes 50 pixels on its side plus a gap of 10. At width 220 with the face on the
    // left the balloon spans 60 to 216; at width 200 with it on the right, 4 to 140.
    const int balloonLeft = look.faceOnLeft ? faceW + 10 : 4;
    const int balloonRight = look.faceOnLeft ? w - 4 : w - faceW - 10;

    Mask balloon(w, h);
    fillRoundRect(balloon, balloonLeft, 6, balloonRight - balloonLeft, 80, 26);
    // The tail points down towards the speaker.
    const double tailX = look.faceOnLeft ? balloonLeft + 14 : balloonRight - 14;
    const double tipX = look.faceOnLeft ? balloonLeft - 12 : balloonRight + 12;
    // The tail starts inside the balloon, so both merge into one mask and share one outline. It
    // narrows from 9 pixels either side to almost nothing while its centre slides 26 pixels
    // towards the face.
    for (int y = 70; y < 96; ++y) {
        const double t = (y - 70) / 26.0;
        const double from = tailX + (tipX - tailX) * t;
        const double half = 9 * (1 - t);
        for (int x = int(from - half); x <= int(from + half); ++x) balloon.set(x, y);
    }
    paint(img, balloon, look.fill);
    paint(img, dilate(edge(balloon), 1), look.outline);
    // The outline grows outward too, so repaint the inside rim to keep the shape crisp.
    paint(img, subtract(balloon, dilate(edge(balloon), 1)), look.fill);
    paint(img, edge(balloon), look.outline);

    const int cx = (balloonLeft + balloonRight) / 2;
    LetteringStyle style{18, 1, 3.0, 1, seed, 0};
    const Mask ink = unite(unionOf(letterMasks(look.line1, style, w, h, cx, 30)),
                           unionOf(letterMasks(look.line2, style, w, h, cx, 58)));
    paint(img, ink, look.ink);

    // The portrait's background is the same key colour that blit is given, so its empty corners do
    // not hide the balloon's tail.
    const Image face = critterPortrait(look.key);
    blit(img, face, look.faceOnLeft ? 2 : w - faceW - 2, h - 38, look.key);
    return img;
}

}  // namespace

Image menuBanner(int index, bool english) {
    switch (index) {
        case 0:
            return banner(
                {english ? "100 Critters" : "百匹斬り", english ? "Time Attack" : "タイムアタック",
                 0xFFE26A, 0xFF9A2A, 0xE0601C, 0x6A1A0C, 0xFFF6D2, 0x4A1606, 0xB04A14, 12, 19},
                0x1001);
        case 1:
            return banner(
                {english ? "Solo" : "ひとりで", english ? "Play alone" : "あそぶ", 0xA8E4FF,
                 0x68C0F0, 0x3C8AD0, 0x143070, 0xF0F8FF, 0x0E2250, 0x2E6EB8, 3, 24},
                0x1002);
        // Any index other than 0 and 1 ends up here.
        default:
            return banner(
                {english ? "Two Players" : "ふたりで", english ? "Versus" : "たいせん", 0xFFC0CC,
                 0xFF8AA4, 0xE05478, 0x6A1030, 0xFFF0F4, 0x4A0A22, 0xB82E56, 3, 24},
                0x1003);
    }
}

Image menuComment(int index, bool english) {
    switch (index) {
        case 0:
            return comment({220, kWhite, english ? "Take your time" : "じっくり",
                            english ? "and catch them!" : "つかまえよう！", true, 0xFFF8E0,
                            0x1C2A66, 0x1C2A66},
                           0x2001);
        // The one balloon with the face on the right, and the one whose key colour is not white.
        case 1:
            return comment({200, 0x16590B, english ? "A hundred" : "20秒で",
                            english ? "in 20 s!" : "百匹だ！", false, 0xFFF8E0, 0x3A2410, 0xB02010},
                           0x2002);
        default:
            return comment(
                {220, kWhite, english ? "Steer the herd" : "パッドで むれを",
                 english ? "with a pad!" : "あやつれ！", true, 0xE8F6FF, 0x1C2A66, 0x1C2A66},
                0x2003);
    }
}

}  // namespace art
