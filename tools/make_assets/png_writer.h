#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace art {

// An 8-bit RGBA PNG of img in which every pixel of the key colour is fully transparent and
// every other pixel fully opaque, so that scaled pixel art keeps hard edges.
std::vector<uint8_t> encodePng(const Image& img, Rgb key);

}  // namespace art
