// The pictures under assets/img must be exactly what the catalogue table promises, and
// their key colours must cut cleanly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "asset_io.h"
#include "catalogue/catalogue_table.h"

namespace pekorin {
// Names the item in failure messages instead of dumping its bytes.
void PrintTo(const PictureEntry& e, std::ostream* os) {
    *os << e.list << "/" << e.index << " " << e.name;
}
}  // namespace pekorin

namespace {

using asset_test::le16;
using asset_test::le32;
using pekorin::PictureEntry;

// The list name is the folder and the index the file name, so index 8 of DXImageList5 is read from
// DXImageList5/8.bmp; the entry's own name plays no part.
std::filesystem::path picturePath(const PictureEntry& e) {
    return asset_test::assetRoot() / pekorin::kPictureDir / std::string(e.list) /
           (std::to_string(e.index) + ".bmp");
}

// Every pixel as 0xRRGGBB, read through SDL the way the game reads it.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    // Row-major with no bounds check, so callers compare the size with the table before they
    // index.
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

// Any failure returns an empty 0 by 0 result, since the size is set only once both load and
// conversion have worked. Callers must therefore assert the width before calling at().
Pixels loadPixels(const std::filesystem::path& path) {
    Pixels out;
    SDL_Surface* loaded = SDL_LoadBMP(path.string().c_str());
    if (!loaded) return out;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return out;
    out.width = surface->w;
    out.height = surface->h;
    for (int y = 0; y < surface->h; ++y) {
        // The pitch counts bytes and may include padding, so the row start is worked out on a byte
        // pointer and only then cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        // The top byte of this format carries no colour; masking it off lets pixels compare equal
        // to 0xRRGGBB keys.
        for (int x = 0; x < surface->w; ++x) out.rgb.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(surface);
    return out;
}

// Straight-line distance in RGB space, with the channels as doubles so that differences may go
// negative. 0xFF00FF against 0xFA00FF gives 5.
double distance(uint32_t a, uint32_t b) {
    const double dr = double(a >> 16 & 0xFF) - double(b >> 16 & 0xFF);
    const double dg = double(a >> 8 & 0xFF) - double(b >> 8 & 0xFF);
    const double db = double(a & 0xFF) - double(b & 0xFF);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores,
// hence the underscore here and not the slash PrintTo uses.
std::string nameOf(const testing::TestParamInfo<PictureEntry>& info) {
    return std::string(info.param.list) + "_" + std::to_string(info.param.index);
}

class PictureFile : public testing::TestWithParam<PictureEntry> {};

TEST_P(PictureFile, HeaderIsUncompressedBmpOfTheListedShape) {
    const PictureEntry& e = GetParam();
    const std::vector<uint8_t> bytes = asset_test::readBytes(picturePath(e));
    // 14 bytes of file header plus 40 of info header; the reads at fixed offsets below depend on
    // it.
    ASSERT_GE(bytes.size(), 54u) << picturePath(e);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(le32(bytes, 2), bytes.size());
    EXPECT_EQ(le32(bytes, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(int32_t(le32(bytes, 18)), e.width);
    EXPECT_EQ(int32_t(le32(bytes, 22)), e.height) << "positive height: rows bottom-up";
    EXPECT_EQ(le16(bytes, 26), 1u);
    EXPECT_EQ(int(le16(bytes, 28)), e.bitsPerPixel);
    EXPECT_EQ(le32(bytes, 30), 0u) << "BI_RGB";

    // An 8-bit picture has 256 palette entries of 4 bytes, which puts its pixels at 54 + 1024 =
    // 1078; a 24-bit one has no palette and starts at 54.
    const uint32_t paletteEntries = e.bitsPerPixel == 24 ? 0u : 1u << e.bitsPerPixel;
    // BMP rows are padded to a multiple of 4 bytes. A width of 31 at 24 bits is 744 bits: (744 +
    // 31) / 32 = 24 words, or 96 bytes for 93 bytes of colour.
    const uint32_t rowBytes = (uint32_t(e.width) * uint32_t(e.bitsPerPixel) + 31) / 32 * 4;
    EXPECT_EQ(le32(bytes, 10), 54 + paletteEntries * 4);
    EXPECT_EQ(bytes.size(), 54 + paletteEntries * 4 + rowBytes * uint32_t(e.height));
}

TEST_P(PictureFile, LoadsWithSdlAtTheListedSize) {
    const PictureEntry& e = GetParam();
    SDL_Surface* surface = SDL_LoadBMP(picturePath(e).string().c_str());
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    EXPECT_EQ(surface->w, e.width);
    EXPECT_EQ(surface->h, e.height);
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, PictureFile, testing::ValuesIn(pekorin::kPictures), nameOf);

// The pictures drawn with a key colour; the opaque ones have none to check.
std::vector<PictureEntry> keyedPictures() {
    std::vector<PictureEntry> keyed;
    for (const PictureEntry& e : pekorin::kPictures)
        if (e.transparent) keyed.push_back(e);
    return keyed;
}

class KeyedPicture : public testing::TestWithParam<PictureEntry> {};

TEST_P(KeyedPicture, KeyColourIsExactAndCutsCleanly) {
    const PictureEntry& e = GetParam();
    const std::vector<uint8_t> bytes = asset_test::readBytes(picturePath(e));
    ASSERT_GE(bytes.size(), 54u);
    if (e.bitsPerPixel != 24) {
        // SDL maps the key to the first matching entry, so a second one would show up.
        int matches = 0;
        for (uint32_t i = 0; i < (1u << e.bitsPerPixel); ++i) {
            // The palette follows the 54 header bytes, and its entries are stored blue, green,
            // red, reserved, so the bytes are swapped round to build 0xRRGGBB.
            const size_t at = 54 + i * 4;
            const uint32_t rgb =
                uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 1]) << 8 | bytes[at];
            if (rgb == e.transparentRgb) ++matches;
        }
        EXPECT_EQ(matches, 1) << "key colour in the palette";
    }

    const Pixels px = loadPixels(picturePath(e));
    // A failed load has width 0 and stops here, before at(0, 0) would index an empty vector.
    ASSERT_EQ(px.width, e.width);
    EXPECT_EQ(px.at(0, 0), e.transparentRgb) << "the corner is background";
    int keyed = 0, figure = 0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            const uint32_t c = px.at(x, y);
            if (c == e.transparentRgb) {
                ++keyed;
                continue;
            }
            ++figure;
            // A colour must be the key exactly or clearly different from it. One step off in all
            // three channels is about 1.7 away and fails; 8 off in a single channel still fails, 9
            // passes.
            ASSERT_GT(distance(c, e.transparentRgb), 8.0)
                << "near-key colour at " << x << "," << y << ": " << std::hex << c;
        }
    // A picture that is all key or all figure would pass the loop above, so both kinds of pixel
    // must occur.
    EXPECT_GT(keyed, 0);
    EXPECT_GT(figure, 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, KeyedPicture, testing::ValuesIn(keyedPictures()), nameOf);

// Returns a reference into the table. An unknown list or index throws, which fails the calling
// test instead of comparing the wrong picture.
const PictureEntry& entry(std::string_view list, int index) {
    for (const PictureEntry& e : pekorin::kPictures)
        if (e.list == list && e.index == index) return e;
    throw std::out_of_range("no such picture");
}

TEST(CritterFrames, RepeatedPosesAreTheSamePicture) {
    // Whole files are compared, so headers and palettes must agree as well as pixels. Frames 9 and
    // 10 both repeat 3.
    const struct { int frame, sameAs; } cases[] = {{8, 2}, {9, 3}, {10, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(asset_test::readBytes(picturePath(entry("DXImageList5", c.frame))),
                  asset_test::readBytes(picturePath(entry("DXImageList5", c.sameAs))))
            << c.frame << " should match " << c.sameAs;
}

TEST(CritterFrames, AnimationPairsDiffer) {
    // Compares 0 with 1, 2 with 3, 4 with 5 and 6 with 7, so a pose copied over its partner is
    // noticed.
    for (int first : {0, 2, 4, 6})
        EXPECT_NE(asset_test::readBytes(picturePath(entry("DXImageList5", first))),
                  asset_test::readBytes(picturePath(entry("DXImageList5", first + 1))))
            << first;
}

// The game clips the sprites to 31 columns; some frame must use both outer columns, or
// an off-by-one in that clipping would go unseen.
TEST(CritterFrames, SomeFrameReachesEachSideColumn) {
    // The flags gather over all twelve frames, so the left and right columns may be reached by
    // different ones.
    bool left = false, right = false;
    for (int i = 0; i < 12; ++i) {
        const PictureEntry& e = entry("DXImageList5", i);
        const Pixels px = loadPixels(picturePath(e));
        // Makes column 30 the last one and keeps the reads below inside the row.
        ASSERT_EQ(px.width, 31);
        for (int y = 0; y < px.height; ++y) {
            left = left || px.at(0, y) != e.transparentRgb;
            right = right || px.at(30, y) != e.transparentRgb;
        }
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

}  // namespace
