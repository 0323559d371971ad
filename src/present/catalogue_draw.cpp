// Drawing catalogue pictures: a keyed copy, and the scaled and turned copy that SDL
// has no routine for.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "present/catalogue.h"

namespace pekorin {

namespace {

constexpr int kFullTurn = 256;

// Exact values at the quarter turns, so a quarter turn maps pixel centres onto pixel centres.
void TurnOf(int angle, double& cosA, double& sinA) {
    static constexpr int kQuarter = kFullTurn / 4;
    static constexpr double kCos[] = {1, 0, -1, 0};
    static constexpr double kSin[] = {0, 1, 0, -1};
    // The angle must already lie in 0 to 255, as it indexes the tables: 192 / 64 = 3 gives cosine
    // 0 and sine -1. The library functions would leave a tiny remainder instead of 0 here.
    if (angle % kQuarter == 0) {
        cosA = kCos[angle / kQuarter];
        sinA = kSin[angle / kQuarter];
        return;
    }
    const double radians = angle * (2.0 * std::numbers::pi / kFullTurn);
    cosA = std::cos(radians);
    sinA = std::sin(radians);
}

// The pitch counts bytes, so the row is found before the cast to 32-bit pixels. The caller keeps x
// and y inside the surface and holds the lock.
uint32_t PixelAt(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             y * s->pitch)[x];
}

// Takes 0xRRGGBB and maps it to the destination's own format, so the target need not be 32-bit as
// the source is. Nothing is clipped here; the caller does that.
void PutPixel(SDL_Surface* s, int x, int y, uint32_t rgb) {
    const uint32_t value = SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
        case 4:
            *reinterpret_cast<uint32_t*>(p) = value;
            break;
        case 2:
            *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(value);
            break;
        case 1:
            *p = static_cast<uint8_t>(value);
            break;
        default:
            SDL_memcpy(p, &value, 3);
            break;
    }
}

}  // namespace

void Catalogue::Draw(SDL_Surface* dst, const Picture& picture, int x, int y) {
    SDL_Surface* src = picture.runs ? picture.runs.get() : picture.surface.get();
    if (!dst || !src) return;
    // SDL ignores the size given here and writes the clipped rectangle back, so a local one is
    // used.
    SDL_Rect at{x, y, 0, 0};
    SDL_BlitSurface(src, nullptr, dst, &at);
}

SDL_Rect Catalogue::RotatedBounds(int x, int y, int width, int height, double cx, double cy,
                                  int angle) {
    if (width <= 0 || height <= 0) return {x, y, 0, 0};
    double cosA = 1, sinA = 0;
    // The remainder keeps the sign of a negative angle, so a full turn is added and wrapped again:
    // -64 becomes 192, and 256 becomes 0.
    TurnOf(((angle % kFullTurn) + kFullTurn) % kFullTurn, cosA, sinA);
    const double pivotX = cx * width;
    const double pivotY = cy * height;
    // The turned target rectangle's bounds, from its four corners.
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (double u : {0.0, static_cast<double>(width)}) {
        for (double v : {0.0, static_cast<double>(height)}) {
            // With y pointing down this turns clockwise. A 10 × 20 picture held by its centre at
            // (100, 100) and turned by 64 has its top-left corner, (-5, -10) from the pivot, land
            // on (110, 95); the four corners together give x 90 to 110 and y 95 to 105.
            const double du = u - pivotX, dv = v - pivotY;
            const double px = x + du * cosA - dv * sinA;
            const double py = y + du * sinA + dv * cosA;
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
    }
    // Rounded outwards so that partly covered pixels count. A plain cast would round -0.5 up to 0
    // and lose a column or row.
    const int x0 = static_cast<int>(std::floor(left)), y0 = static_cast<int>(std::floor(top));
    return {x0, y0, static_cast<int>(std::ceil(right)) - x0,
            static_cast<int>(std::ceil(bottom)) - y0};
}

void Catalogue::DrawRotated(SDL_Surface* dst, const Picture& picture, int x, int y, int width,
                            int height, double cx, double cy, int angle) {
    // The plain surface and not the encoded copy, because the pixels are read one by one below.
    SDL_Surface* src = picture.surface.get();
    if (!dst || !src || width <= 0 || height <= 0) return;
    double cosA = 1, sinA = 0;
    TurnOf(((angle % kFullTurn) + kFullTurn) % kFullTurn, cosA, sinA);
    const double pivotX = cx * width;
    const double pivotY = cy * height;

    const SDL_Rect bounds = RotatedBounds(x, y, width, height, cx, cy, angle);
    // Pixels are written straight to memory, past SDL's own clipping, so the loop limits have to
    // respect the clip rectangle themselves.
    const SDL_Rect clip = dst->clip_rect;
    const int x0 = std::max(clip.x, bounds.x);
    const int x1 = std::min(clip.x + clip.w, bounds.x + bounds.w);
    const int y0 = std::max(clip.y, bounds.y);
    const int y1 = std::min(clip.y + clip.h, bounds.y + bounds.h);
    if (x0 >= x1 || y0 >= y1) return;

    uint32_t key = 0;
    const bool keyed = SDL_GetColorKey(src, &key) == 0;
    // Source pixels per target pixel: 10 source columns drawn 20 wide give 0.5.
    const double scaleX = static_cast<double>(src->w) / width;
    const double scaleY = static_cast<double>(src->h) / height;

    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    for (int dy = y0; dy < y1; ++dy) {
        for (int dx = x0; dx < x1; ++dx) {
            // Turn the pixel centre back by the angle to find where it lies on the picture.
            const double ox = dx + 0.5 - x, oy = dy + 0.5 - y;
            // The reverse of the turn in RotatedBounds. Asking each target pixel for its source
            // leaves no holes, as sending source pixels forward could. In the example there,
            // target pixel (109, 95) has offsets 9.5 and -4.5, so u = 5 - 4.5 = 0.5 and v = 10 -
            // 9.5 = 0.5, the picture's top-left pixel.
            const double u = pivotX + ox * cosA + oy * sinA;
            const double v = pivotY - ox * sinA + oy * cosA;
            // The bounds are an upright rectangle, so at other than quarter turns their corners
            // lie outside the turned picture.
            if (u < 0 || v < 0 || u >= width || v >= height) continue;
            // u is below width, but the product may still round up to the source's full width; the
            // limit keeps the index on the last column.
            const int sx = std::min(src->w - 1, static_cast<int>(u * scaleX));
            const int sy = std::min(src->h - 1, static_cast<int>(v * scaleY));
            const uint32_t pixel = PixelAt(src, sx, sy) & 0x00FFFFFFu;
            if (keyed && pixel == key) continue;
            PutPixel(dst, dx, dy, pixel);
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
}

}  // namespace pekorin
