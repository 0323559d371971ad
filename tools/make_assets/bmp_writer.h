#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace art {

// An uncompressed Windows BMP of img at 4, 8 or 24 bits per pixel. Paletted pictures get
// their distinct colours in ascending order, so the key colour appears exactly once;
// throws std::runtime_error when img has more colours than the depth allows.
std::vector<uint8_t> encodeBmp(const Image& img, int bitsPerPixel);

}  // namespace art
