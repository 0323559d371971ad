// The desktop icons under assets/icons: one per size the icon theme asks for, each sharp
// pixel art of the critter on a transparent background.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "asset_io.h"

namespace {

struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    const uint8_t* at(int x, int y) const { return &bytes[(size_t(y) * size_t(width) + x) * 4]; }
};

Rgba readPng(const std::filesystem::path& path) {
    Rgba out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.bytes.data(), 0, nullptr)) return out;
    out.width = int(image.width);
    out.height = int(image.height);
    return out;
}

class IconFile : public testing::TestWithParam<int> {};

TEST_P(IconFile, IsASquareOfItsSizeWithHardEdgesOnATransparentGround) {
    const int size = GetParam();
    const auto path = asset_test::assetRoot() / "icons" /
                      (std::to_string(size) + "x" + std::to_string(size) + ".png");
    const Rgba icon = readPng(path);
    ASSERT_EQ(icon.width, size) << path;
    ASSERT_EQ(icon.height, size);
    const std::pair<int, int> corners[] = {
        {0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}};
    for (const auto& [x, y] : corners) EXPECT_EQ(icon.at(x, y)[3], 0) << "corner " << x << "," << y;
    int opaque = 0, critterBlue = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = icon.at(x, y);
            // Half-transparent pixels would be the blur of a resampled picture.
            ASSERT_TRUE(p[3] == 0 || p[3] == 255)
                << "alpha " << int(p[3]) << " at " << x << "," << y;
            if (p[3] == 0) continue;
            ++opaque;
            if (p[0] == 0x3C && p[1] == 0x7C && p[2] == 0xE6) ++critterBlue;
        }
    // The critter fills a good part of the square, in its own blue.
    EXPECT_GT(opaque, size * size / 3);
    EXPECT_LT(opaque, size * size * 9 / 10);
    EXPECT_GT(critterBlue, opaque / 5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconFile, testing::Values(16, 32, 48, 64, 128, 256),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "px";
                         });

}  // namespace
