/*
 * Turns a painted picture into the bytes of a BMP file held in memory, leaving the writing to the
 * caller. For 4 and 8 bits it first gathers the picture's distinct colours into a sorted palette,
 * which sets both the colour table and the index stored for a pixel; 24 bits skips this and stores
 * the colours themselves. Sizes are worked out before any output, since the header gives the file
 * size and the pixel offset ahead of the data.
 */
#include "bmp_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "little_endian.h"

namespace art {

std::vector<uint8_t> encodeBmp(const Image& img, int bitsPerPixel) {
    if (bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
        throw std::runtime_error("unsupported depth " + std::to_string(bitsPerPixel));

    std::vector<Rgb> palette;
    size_t paletteSize = 0;
    if (bitsPerPixel != 24) {
        palette = img.pixels;
        std::sort(palette.begin(), palette.end());
        palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
        paletteSize = size_t(1) << bitsPerPixel;
        if (palette.size() > paletteSize)
            throw std::runtime_error(std::to_string(palette.size()) + " colours do not fit in " +
                                     std::to_string(bitsPerPixel) + " bits");
    }
    // The binary search needs the palette sorted and free of duplicates, as left above. A pixel's
    // colour is sure to be found, because the palette came from these same pixels.
    auto indexOf = [&palette](Rgb c) {
        return uint8_t(std::lower_bound(palette.begin(), palette.end(), c) - palette.begin());
    };

    // Rows are padded to whole 32-bit words: 5 pixels at 4 bits are 20 bits, (20 + 31) / 32 = 1
    // word, so 4 bytes.
    const uint32_t rowBytes = ((uint32_t(img.width) * uint32_t(bitsPerPixel) + 31) / 32) * 4;
    const uint32_t imageBytes = rowBytes * uint32_t(img.height);
    // The table is written at full length even when few colours are used, so at 8 bits the pixels
    // start at 14 + 40 + 256 * 4 = 1078.
    const uint32_t offset = 14 + 40 + uint32_t(paletteSize) * 4;

    std::vector<uint8_t> out;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageBytes);
    put32(out, 0);
    put32(out, offset);

    put32(out, 40);
    put32(out, uint32_t(img.width));
    put32(out, uint32_t(img.height));  // positive: rows run bottom-up
    put16(out, 1);
    put16(out, uint32_t(bitsPerPixel));
    put32(out, 0);  // BI_RGB
    put32(out, imageBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, uint32_t(paletteSize));
    put32(out, 0);

    for (size_t i = 0; i < paletteSize; ++i) {
        // Spare entries are black; none of our key colours is black, so the key stays unique.
        const Rgb c = i < palette.size() ? palette[i] : 0;
        out.push_back(uint8_t(blue(c)));
        out.push_back(uint8_t(green(c)));
        out.push_back(uint8_t(red(c)));
        out.push_back(0);
    }

    for (int y = img.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < img.width; ++x) {
            const Rgb c = img.at(x, y);
            if (bitsPerPixel == 24) {
                row[size_t(x) * 3 + 0] = uint8_t(blue(c));
                row[size_t(x) * 3 + 1] = uint8_t(green(c));
                row[size_t(x) * 3 + 2] = uint8_t(red(c));
            } else if (bitsPerPixel == 8) {
                row[size_t(x)] = indexOf(c);
            } else {
                // Two pixels share a byte, the left one in the high half. The row starts zeroed,
                // so OR-ing is enough and an odd last pixel leaves its low half 0.
                const uint8_t nibble = indexOf(c);
                row[size_t(x) / 2] |= (x % 2 == 0) ? uint8_t(nibble << 4) : nibble;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace art
