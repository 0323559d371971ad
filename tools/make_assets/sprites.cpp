/*
 * Draws the critter, its icon, the octopus, the bonfire and the net. The figures come from
 * character maps: a legend gives each letter its colour, the map is stamped into the image, and an
 * outline is painted from the map's mask. The fire and the net are computed from geometry instead.
 * Later stamps cover earlier ones, so the order of calls inside a pose or frame is part of the
 * drawing. The functions at the end turn frame numbers and sizes into calls to the helpers above
 * them.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "painters.h"

namespace art {
namespace {

using Rows = std::vector<std::string_view>;

// Background of the map-drawn figures. corpse() takes a pixel of exactly this colour as empty.
constexpr Rgb kWhite = 0xFFFFFF;
// Whites inside a figure keyed on pure white must stay visible.
constexpr Rgb kEyeWhite = 0xF8F8F8;

// A part with a one-pixel outline around its own shape, so overlapping parts keep
// their edges (the bill in front of the head, the head in front of the bill ends).
void stampPart(Image& img, int x, int y, const Rows& rows, Legend legend, Rgb outline,
               bool mirror = false) {
    // The first row sets the width for the whole map, so the map must not be empty. A row of
    // another length throws before anything is painted.
    const size_t width = rows.front().size();
    for (auto row : rows)
        if (row.size() != width) throw std::logic_error("ragged pixel map");
    stamp(img, x, y, rows, legend, mirror);
    Mask shape = maskOf(rows);
    // The mask comes from the unmirrored map, so it has to be flipped as well or the outline would
    // not match the stamped pixels. In a map 9 wide, column 0 moves to column 8.
    if (mirror) {
        Mask flipped(shape.width, shape.height);
        for (int j = 0; j < shape.height; ++j)
            for (int i = 0; i < shape.width; ++i)
                flipped.set(shape.width - 1 - i, j, shape.get(i, j));
        shape = flipped;
    }
    paint(img, edge(shape), outline, x, y);
}

// ---- the critter -------------------------------------------------------------------------

constexpr Rgb kHeadOutline = 0x1C2A66;
constexpr Rgb kBillOutline = 0x6A3A08;
// One legend for all the critter maps: b, h and s shade the head, w, k and p make the face, y and
// r stripe the bill, t and u colour the stick, m and n the spiral, g the speed lines. kIconFace
// also uses o and O, which critterIcon() colours in a second pass.
constexpr Legend kCritterColours = {
    {'b', 0x3C7CE6}, {'h', 0x9CCBFF}, {'s', 0x2A56B4}, {'w', kEyeWhite}, {'k', 0x101018},
    {'p', 0xF08CB4}, {'y', 0xFAD628}, {'r', 0xE0801C}, {'g', 0x98A0B0},  {'t', 0xB8804A},
    {'u', 0x6E4620}, {'m', 0xE2508E}, {'n', 0x9C2E68}};

// The head maps are all 21 by 18, so critterPose() can exchange them without moving the parts
// around them.
const Rows kHeadFront = {
    ".......bbbbbbb.......", ".....bbhhhbbbbbb.....", "...bbhhhhbbbbbbbbb...",
    "..bbhhhbbbbbbbbbbbb..", ".bbhhbwwwbbbwwwbbbbb.", ".bbhbbwkkbbbkkwbbbbs.",
    "bbhbbbwkkbbbkkwbbbbss", "bbhbbbwwwbbbwwwbbbbss", "bbbppbbbbbbbbbbbppbss",
    "bbbbbbbbbbbbbbbbbbbss", "bbbbbbbbbbbbbbbbbbbss", "bbbbbbbbbbbbbbbbbbsss",
    ".bbbbbbbbbbbbbbbbbss.", ".bbbbbbbbbbbbbbbbsss.", "..bbbbbbbbbbbbbbsss..",
    "...sbbbbbbbbbbbsss...", ".....sssssssssss.....", ".......sssssss.......",
};

// The back of the head: no face, a little swirl of fur instead.
const Rows kHeadBack = {
    ".......bbbbbbb.......", ".....bbhhhbbbbbb.....", "...bbhhhhbbbbbbbbb...",
    "..bbhhhbbbbbbbbbbbb..", ".bbhhbbbbbbbbbbbbbbb.", ".bbhbbbbbssssbbbbbbs.",
    "bbhbbbbbsbbbbsbbbbbss", "bbhbbbbbsbbsbsbbbbbss", "bbbbbbbbbsbbbsbbbbbss",
    "bbbbbbbbbbsssbbbbbbss", "bbbbbbbbbbbbbbbbbbbss", "bbbbbbbbbbbbbbbbbbsss",
    ".bbbbbbbbbbbbbbbbbss.", ".bbbbbbbbbbbbbbbbsss.", "..bbbbbbbbbbbbbbsss..",
    "...sbbbbbbbbbbbsss...", ".....sssssssssss.....", ".......sssssss.......",
};

// Looking left: both eyes slide towards the bill.
const Rows kHeadLeft = {
    ".......bbbbbbb.......", ".....bbhhhbbbbbb.....", "...bbhhhhbbbbbbbbb...",
    "..bbhhhbbbbbbbbbbbb..", ".bbwwwbbbwwbbbbbbbbb.", ".bbkkwbbbkwbbbbbbbbs.",
    "bbbkkwbbbkwbbbbbbbbss", "bbbwwwbbbwwbbbbbbbbss", "bbppbbbbbbbbbbbbbbbss",
    "bbbbbbbbbbbbbbbbbbbss", "bbbbbbbbbbbbbbbbbbbss", "bbbbbbbbbbbbbbbbbbsss",
    ".bbbbbbbbbbbbbbbbbss.", ".bbbbbbbbbbbbbbbbsss.", "..bbbbbbbbbbbbbbsss..",
    "...sbbbbbbbbbbbsss...", ".....sssssssssss.....", ".......sssssss.......",
};

// At 25 columns this is four wider than the head, so two pixels of bill stick out on each side
// even when the head is drawn over it.
const Rows kBillFront = {
    ".....yyyyyyyyyyyyyyy.....", "..yyyyyyyyyyyyyyyyyyyyy..", "rrrrrrrrrrrrrrrrrrrrrrrrr",
    "yyyyyyyyyyyyyyyyyyyyyyyyy", ".rrrrrrrrrrrrrrrrrrrrrrr.", "...yyyyyyyyyyyyyyyyyyy...",
};

// Only the left end is rounded. The right side is cut straight because it lies on the head.
const Rows kBillLeft = {
    "....yyyyyyyy", "..yyyyyyyyyy", ".rrrrrrrrrrr", "yyyyyyyyyyyy", ".rrrrrrrrrrr", "...yyyyyyyyy",
};

// Ten rows, long enough to run from under the head down into the spiral.
const Rows kStick = {"utu", "utu", "utu", "utu", "utu", "utu", "utu", "utu", "utu", "utu"};

// The spiral the critter bounces on; the two frames are half a turn apart.
const Rows kSpiralA = {
    "...............................", "..n.........nnnnnnnnn..........",
    "nnn......nnnn.......nnnnn......", "n.......nn..............nnn....",
    "mm......mmmm.....mm......mm....", ".mmmm......mmmmmmm......mm.....",
    "....mmmmmm........mmmmmmm......", ".........mmmmmmmmmm............",
};
// Like kSpiralA this is 31 by 8, the full width of the critter's picture and its bottom eight
// rows.
const Rows kSpiralB = {
    "............nnnnnnnnnn.........", "......nnnnnnn........nnnnnn....",
    ".....nn......nnnnnnn......nnnn.", "....nn......nn.....nnnn......nn",
    "....mmm.....m........mm.......m", "......mmmmm.......mmmm......mmm",
    "..........mmmmmmmmm.........m..", "...............................",
};

// Both speed maps are 7 wide and stamped at x = 24, so they end at the right edge of the 31-pixel
// picture.
const Rows kSpeedA = {
    "...gggg", ".......", ".......", ".......", "..ggggg",
    ".......", ".......", ".......", "....ggg",
};
const Rows kSpeedB = {
    ".....gg", ".......", ".ggggg.", ".......", ".......",
    ".......", "...gggg", ".......", ".......",
};

// There is no Right: critter() mirrors the finished Left pose.
enum class Facing { Back, Front, Left };

// Paints one critter from back to front: spiral, stick, then head and bill. frameB exchanges the
// spiral and, when facing left, the speed lines; head, bill and stick stay the same in both
// frames.
Image critterPose(Facing facing, bool frameB) {
    Image img(31, 32, kWhite);
    stamp(img, 0, 24, frameB ? kSpiralB : kSpiralA, kCritterColours);
    // Rows 16 to 25: the top is covered by the head stamped later, and the foot covers the first
    // two rows of the spiral.
    stampPart(img, 14, 16, kStick, kCritterColours, 0x4A2E10);
    switch (facing) {
        case Facing::Back:
            // Seen from behind, the bill goes first so that the head hides its middle and leaves
            // the two ends showing. The front view reverses the order.
            stampPart(img, 3, 8, kBillFront, kCritterColours, kBillOutline);
            stampPart(img, 5, 0, kHeadBack, kCritterColours, kHeadOutline);
            break;
        case Facing::Front:
            stampPart(img, 5, 0, kHeadFront, kCritterColours, kHeadOutline);
            stampPart(img, 3, 9, kBillFront, kCritterColours, kBillOutline);
            break;
        case Facing::Left:
            stampPart(img, 7, 0, kHeadLeft, kCritterColours, kHeadOutline);
            stampPart(img, 0, 9, kBillLeft, kCritterColours, kBillOutline);
            // The lines trail behind a critter heading left, and sit one row lower in the second
            // frame.
            stamp(img, 24, frameB ? 4 : 3, frameB ? kSpeedB : kSpeedA, kCritterColours);
            break;
    }
    return img;
}

// Only the outline of the critter is left, drawn faintly where it fell.
Image corpse() {
    // Every pixel of the front pose that is not pure white joins the shape, spiral and stick
    // included. The eyes count too, since their white differs from the background; otherwise they
    // would be holes with outlines of their own.
    const Image body = critterPose(Facing::Front, false);
    Mask shape(body.width, body.height);
    for (int y = 0; y < body.height; ++y)
        for (int x = 0; x < body.width; ++x) shape.set(x, y, body.at(x, y) != kWhite);
    Image img(31, 32, kWhite);
    paint(img, edge(shape), 0xC4C8D0);
    return img;
}

// The face alone, for icons too small to show the whole critter.
const Rows kIconFace = {
    ".....oooooo.....", "...oohhhbbboo...", "..ohhhbbbbbbso..", ".ohhbbbbbbbbsso.",
    ".ohbwwbbbbwwbso.", "obhbwkbbbbwkbsso", "obbbwkbbbbwkbsso", "obbpbbbbbbbbpsso",
    "OyyyyyyyyyyyyyyO", "OrrrrrrrrrrrrrrO", "OyyyyyyyyyyyyyyO", ".OrrrrrrrrrrrrO.",
    ".obOyyyyyyyyOso.", "..obbOOOOOOsso..", "...oossssssoo...", ".....oooooo.....",
};

// Each pixel of img as a factor × factor block.
Image blownUp(const Image& img, int factor) {
    // Integer division repeats each source pixel: with factor 3, output columns 0 to 2 read column
    // 0 and columns 3 to 5 read column 1.
    Image out(img.width * factor, img.height * factor, kWhite);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.set(x, y, img.at(x / factor, y / factor));
    return out;
}

// ---- the octopus -------------------------------------------------------------------------

constexpr Legend kTamaColours = {{'c', 0x34CAE2},  {'h', 0xA8F2FA}, {'d', 0x1A92B2},
                                 {'w', kEyeWhite}, {'k', 0x102030}, {'p', 0xF484A8},
                                 {'m', 0xC8303C},  {'r', 0xE8203C}, {'l', 0xFF9CAC}};
constexpr Rgb kTamaOutline = 0x0E4E6E;

// Twenty by fifteen. The last two rows share their place with the first two rows of the legs.
const Rows kTamaDome = {
    ".......cccccc.......", "....cccccccccccc....", "...cchhcccccccccc...", "..chhhccccccccccccd.",
    ".cchhcccccccccccccd.", ".chhcccccccccccccdd.", "cchcccccccccccccccdd", "cccccwwwccccwwwcccdd",
    "cccccwkkccccwkkcccdd", "cccccwkkccccwkkcccdd", "ccpccwwwccccwwwccpdd", "cppccccccmmccccppcdd",
    "ccccccccccccccccccdd", "cccccccccccccccccddd", "ccccccccccccccccdddd",
};

// The highlight l sits on the left lobe, which is why the mirror flag makes a visible difference.
const Rows kHeart = {
    ".rrr.rrr.", "rrlrrrrrr", "rlrrrrrrr", "rrrrrrrrr",
    ".rrrrrrr.", "..rrrrr..", "...rrr...", "....r....",
};

// Five legs, swaying one way in the first frame and the other way in the second.
const Rows kTamaLegsA = {
    "..cccccccccccccccccccc..", ".cccccccccccccccccccccc.", "cccc.cccc.cccc.cccc.cccc",
    "cccc.cccc.cccc.cccc.cccc", ".cccc.cccc.cccc.cccc.ccc", ".cccc.cccc.cccc.cccc.ccc",
    "cccc.cccc.cccc.cccc.cccc", "ccc..ccc..ccc..ccc..ccc.", ".ccc..ccc..ccc..ccc..ccc",
    "..cc...cc...cc...cc...cc",
};
// This is kTamaLegsA mirrored left to right. The top rows are symmetric, so the joint with the
// dome looks the same in both frames.
const Rows kTamaLegsB = {
    "..cccccccccccccccccccc..", ".cccccccccccccccccccccc.", "cccc.cccc.cccc.cccc.cccc",
    "cccc.cccc.cccc.cccc.cccc", "ccc.cccc.cccc.cccc.cccc.", "ccc.cccc.cccc.cccc.cccc.",
    "cccc.cccc.cccc.cccc.cccc", ".ccc..ccc..ccc..ccc..ccc", "ccc..ccc..ccc..ccc..ccc.",
    "cc...cc...cc...cc...cc..",
};

Image tamaFrame(bool second) {
    Image img(32, 32, kWhite);
    // Dome and legs share one outline, so the legs grow out of the body seamlessly.
    const int domeX = 6, domeY = 4, legsX = 4, legsY = 17;
    const Rows& legs = second ? kTamaLegsB : kTamaLegsA;
    // Legs first, then the dome, so that in the shared rows 17 and 18 the dome's shading wins.
    stamp(img, legsX, legsY, legs, kTamaColours);
    stamp(img, domeX, domeY, kTamaDome, kTamaColours);
    // The body mask joins both parts at the offsets used for stamping. Change an offset in one
    // place only and the outline no longer fits.
    Mask body(32, 32);
    const Mask dome = maskOf(kTamaDome), legMask = maskOf(legs);
    paint(body, dome, domeX, domeY);
    paint(body, legMask, legsX, legsY);
    paint(img, edge(body), kTamaOutline);

    const Rgb heartOutline = 0x801020;
    // The hearts come after the body outline because the lower one overlaps the legs. The first
    // frame has them at upper left and lower right, the second at upper right and lower left; the
    // one on the right is mirrored in both.
    stampPart(img, second ? 23 : 0, 3, kHeart, kTamaColours, heartOutline, second);
    stampPart(img, second ? 0 : 23, 19, kHeart, kTamaColours, heartOutline, !second);
    return img;
}

// ---- the bonfire -------------------------------------------------------------------------

struct Tongue {
    double x;      // centre of the base
    double base;   // bottom of the tongue
    double tip;    // top
    double width;  // half width at the widest
    double sway;   // how far the tip leans
};

// A tongue is a teardrop: round at the base, thinning towards a leaning tip.
bool insideTongue(const Tongue& t, double x, double y, double scale) {
    // Scaling keeps the base in place and pulls the tip down towards it. With base 74, tip 4 and
    // scale 0.5 the height is 35 and the top lies at 39, as y grows downwards.
    const double height = (t.base - t.tip) * scale;
    const double top = t.base - height;
    if (y < top || y > t.base + t.width * scale) return false;
    // 0 at the base, 1 at the tip, and held at 0 in the round part below the base. The height must
    // not be zero.
    const double along = std::clamp((t.base - y) / height, 0.0, 1.0);
    // Squared, so the lean gathers near the tip: halfway up, the centre has moved by only a
    // quarter of the sway.
    const double centre = t.x + t.sway * along * along;
    // The full half width at the base, shrinking to nothing at the tip. At three quarters of the
    // height it is 0.5 times 0.8125, about 0.41 of the width.
    double half = t.width * scale * std::sqrt(1.0 - along) * (1.0 - 0.25 * along);
    // Below the base the outline becomes a half circle of radius width times scale. It begins at
    // the same half width, so there is no step where the two parts meet.
    if (y > t.base) {
        const double d = (y - t.base) / (t.width * scale);
        half = t.width * scale * std::sqrt(std::max(0.0, 1.0 - d * d));
    }
    // The half pixel measures from the centre of the pixel column.
    return std::abs(x + 0.5 - centre) <= half;
}

// Places four tongues for a frame, sized from the picture. The tallest in each frame ends at y =
// 4, because base minus tall is always 4; the others reach a fraction of that height. The height
// must be above 26, or the tongues would have none.
std::vector<Tongue> tonguesFor(int frame, int width, int height) {
    const double mid = width / 2.0;
    const double base = height - 22.0;
    const double tall = base - 4.0;
    switch (frame) {
        case 0:
            // The values follow the order of Tongue's fields: centre, base, tip, half width, sway.
            // The first tongue stands in the middle, the next two lean outwards on either side
            // with their base two rows lower, and the last adds a thinner point.
            return {{mid, base, base - tall, 20, 2},
                    {mid - 14, base + 2, base - tall * 0.62, 12, -8},
                    {mid + 14, base + 2, base - tall * 0.7, 12, 9},
                    {mid + 4, base, base - tall * 0.85, 10, 10}};
        case 1:
            return {{mid, base, base - tall, 21, -6},
                    {mid - 16, base + 2, base - tall * 0.72, 12, -5},
                    {mid + 15, base + 2, base - tall * 0.58, 12, 6},
                    {mid - 6, base, base - tall * 0.9, 9, -12}};
        default:
            return {{mid, base, base - tall * 0.96, 20, 7},
                    {mid - 13, base + 2, base - tall * 0.8, 11, -10},
                    {mid + 14, base + 2, base - tall * 0.66, 13, 4},
                    {mid + 2, base, base - tall, 8, -4}};
    }
}

// Paints one picture of the fire from back to front: logs, flame layers, flame outline, sparks.
// The flames therefore cover the point where the logs cross.
Image bonfireFrame(int frame, int width, int height, Rgb key) {
    Image img(width, height, key);

    // Two crossed logs with pale cut ends.
    Mask logs(width, height);
    const double cx = width / 2.0, ly = height - 9.0;
    // Each log starts low on one side and rises 10 rows on its way to the other.
    drawLine(logs, cx - 30, ly + 4, cx + 26, ly - 6, 9);
    drawLine(logs, cx + 30, ly + 4, cx - 26, ly - 6, 9);
    paint(img, logs, 0x8A5228);
    Mask bark(width, height);
    // The same two lines moved two rows down and much thinner, which gives each log a dark strip
    // along its lower side.
    drawLine(bark, cx - 30, ly + 6, cx + 26, ly - 4, 3);
    drawLine(bark, cx + 30, ly + 6, cx - 26, ly - 4, 3);
    paint(img, bark, 0x5E3416);
    Mask ends(width, height);
    // The cut faces sit on the lower, outer ends of the logs and cover the bark there.
    fillEllipse(ends, cx - 29.5, ly + 4, 3.5, 4.5);
    fillEllipse(ends, cx + 29.5, ly + 4, 3.5, 4.5);
    paint(img, ends, 0xE0B070);
    paint(img, edge(unite(logs, ends)), 0x3A1E0A);

    // Flames in layers, each a smaller copy of the same tongues.
    const std::vector<Tongue> tongues = tonguesFor(frame, width, height);
    // Ordered from largest to smallest. Painted the other way round, the full-size red layer would
    // cover the lighter ones.
    const struct {
        double scale;
        Rgb colour;
    } layers[] = {{1.0, 0xE42A12}, {0.76, 0xFA7A14}, {0.52, 0xFFC226}, {0.3, 0xFFF08A}};
    Mask outer;
    for (const auto& layer : layers) {
        Mask m(width, height);
        for (const Tongue& t : tongues) {
            Tongue scaled = t;
            // insideTongue() scales height and width but takes the sway as it is, so the lean is
            // reduced here.
            scaled.sway *= layer.scale;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (insideTongue(scaled, x, y, layer.scale)) m.set(x, y);
        }
        // Width 0 means nothing is stored yet. Only the first, full-size layer is kept, for the
        // outline and for the spark test.
        if (outer.width == 0) outer = m;
        paint(img, m, layer.colour);
    }
    paint(img, edge(outer), 0x9A1406);

    // A few sparks drifting up.
    XorShift rng(0xF1A3u + uint32_t(frame) * 977u);
    // The seed depends on the frame alone, so the same frame and size give the same sparks.
    for (int i = 0; i < 6; ++i) {
        const int x = rng.between(8, width - 9);
        const int y = rng.between(2, height / 3);
        // A spark whose first or last pixel falls on the flames is dropped and not tried again, so
        // fewer than six may appear.
        if (outer.get(x, y) || outer.get(x + 1, y + 1)) continue;
        const Rgb spark = (i % 2) ? 0xFFB020 : 0xF05018;
        img.set(x, y, spark);
        img.set(x + 1, y, spark);
        img.set(x, y + 1, spark);
        img.set(x + 1, y + 1, spark);
    }
    return img;
}

}  // namespace

// Within the pairs 0 to 9 the odd index is the second bounce frame: 0 and 1 from behind, 2 and 3
// from the front, 4 and 5 left, 6 and 7 right. Frames 8 and 9 repeat 2 and 3, frame 10 equals 3,
// and 11 is the fallen outline. Other indices throw.
Image critter(int index) {
    switch (index) {
        case 0:
        case 1:
            return critterPose(Facing::Back, index == 1);
        case 2:
        case 3:
        case 8:
        case 9:
            return critterPose(Facing::Front, index % 2 == 1);
        case 4:
        case 5:
            return critterPose(Facing::Left, index == 5);
        case 6:
        case 7:
            return mirrored(critterPose(Facing::Left, index == 7));
        case 10:
            return critterPose(Facing::Front, true);
        case 11:
            return corpse();
        default:
            throw std::out_of_range("no such critter frame");
    }
}

Image critterIcon(int size) {
    // Sizes 16, 32 and 48 enlarge the face by 1, 2 and 3. Above that the 32-pixel figure is used,
    // so 64 gives a factor of 2, while 80 passes this test but fails the later one.
    if (size % 16 != 0 || size <= 0) throw std::invalid_argument("icon sizes are multiples of 16");
    if (size <= 48) {
        Image face(16, 16, kWhite);
        // This map goes straight to stamp, since its outline is drawn into the map itself, so the
        // width check of stampPart() is repeated here.
        for (const auto row : kIconFace)
            if (row.size() != 16) throw std::logic_error("ragged pixel map");
        stamp(face, 0, 0, kIconFace, kCritterColours);
        // Second pass for the outline letters. It relies on stamp leaving letters that a legend
        // lacks untouched.
        stamp(face, 0, 0, kIconFace, {{'o', kHeadOutline}, {'O', kBillOutline}});
        return blownUp(face, size / 16);
    }
    if (size % 32 != 0) throw std::invalid_argument("large icon sizes are multiples of 32");
    // The 31-pixel-wide figure on a square canvas, its spare column on the right.
    Image square(32, 32, kWhite);
    blit(square, critterPose(Facing::Front, false), 0, 0, kWhite);
    return blownUp(square, size / 32);
}

// Any frame number other than 1 gives the first frame.
Image tama(int frame) {
    return tamaFrame(frame == 1);
}

Image bonfire(int frame, int width, int height, Rgb key) {
    return bonfireFrame(frame, width, height, key);
}

Image net(int width, int height) {
    Image img(width, height, kWhite);
    Mask lines(width, height);
    // Strands run half a mesh in from the corners, so the corners stay open.
    auto strand = [](int d) { return ((d + 5) % 10 + 10) % 10 == 0; };
    // A strand passes where x + y or x - y is 5 more than a multiple of 10. On row 0 that is x =
    // 5, 15, 25 and so on, and both diagonals meet there.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (strand(x + y) || strand(x - y)) lines.set(x, y);
    // A knot where the strands cross.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (strand(x + y) && strand(x - y)) {
                // The crossing pixel itself is already set; its right and lower neighbours thicken
                // it.
                lines.set(x + 1, y);
                lines.set(x, y + 1);
            }
    paint(img, lines, 0x000000);
    return img;
}

}  // namespace art
