/*
 * Expands an image to RGBA bytes, deriving alpha from the key colour, and has libpng's simplified
 * API encode them in memory. Either libpng call failing ends in an exception that carries its
 * message.
 */
#include "png_writer.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace art {

std::vector<uint8_t> encodePng(const Image& img, Rgb key) {
    std::vector<uint8_t> rgba;
    rgba.reserve(img.pixels.size() * 4);
    for (const Rgb c : img.pixels) {
        rgba.push_back(uint8_t(red(c)));
        rgba.push_back(uint8_t(green(c)));
        rgba.push_back(uint8_t(blue(c)));
        // Only alpha marks a key pixel; its colour bytes stay as they were.
        rgba.push_back(c == key ? 0 : 255);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(img.width);
    image.height = png_uint_32(img.height);
    image.format = PNG_FORMAT_RGBA;
    // The first call only measures, the second writes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot encode a PNG: ") + image.message);
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot encode a PNG: ") + image.message);
    // The second call stores the number of bytes it wrote in size, so the buffer is cut to that.
    bytes.resize(size);
    return bytes;
}

}  // namespace art
