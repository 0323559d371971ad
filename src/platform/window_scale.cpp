#include "platform/window_scale.h"

#include <algorithm>
#include <cmath>

#include "game/form.h"

namespace pekorin {

SDL_Rect FitClientArea(int outW, int outH, bool integerScale) {
    double scale = std::min(static_cast<double>(outW) / kClientWidth,
                            static_cast<double>(outH) / kClientHeight);
    if (integerScale) scale = std::max(1.0, std::floor(scale));
    const int w = static_cast<int>(std::lround(kClientWidth * scale));
    const int h = static_cast<int>(std::lround(kClientHeight * scale));
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

bool WholeMultiples(bool always, bool sharp, int outW, int outH) {
    return always || (sharp && outW >= 2 * kClientWidth && outH >= 2 * kClientHeight);
}

ClientPoint ToClientArea(int x, int y, int windowW, int windowH, int outW, int outH,
                         const SDL_Rect& shown) {
    if (windowW <= 0 || windowH <= 0 || shown.w <= 0 || shown.h <= 0) return {x, y, false};
    // Window points to output pixels (more of them on a high-density display), then onto
    // the client area's own pixels, rounding down so that every output pixel of a client
    // pixel maps to it.
    const double px = (x + 0.5) * outW / windowW;
    const double py = (y + 0.5) * outH / windowH;
    const int cx = static_cast<int>(std::floor((px - shown.x) * kClientWidth / shown.w));
    const int cy = static_cast<int>(std::floor((py - shown.y) * kClientHeight / shown.h));
    const bool inside = cx >= 0 && cy >= 0 && cx < kClientWidth && cy < kClientHeight;
    return {cx, cy, inside};
}

int FittingMultiple(int w, int h) {
    constexpr double kComfortable = 0.9;
    const int across = static_cast<int>(kComfortable * w / kClientWidth);
    const int down = static_cast<int>(kComfortable * h / kClientHeight);
    return std::max(1, std::min(across, down));
}

}  // namespace pekorin
