/*
 * Blends a rendered text surface onto another, pixel by pixel, with its own integer arithmetic. A
 * check of both surfaces first decides whether that arithmetic applies; any other pair is handed
 * to SDL's blit. The loop then covers only the part of the text inside the destination's clip
 * rectangle.
 */
#include "present/text_blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pekorin {

namespace {

// The loop moves whole 32-bit pixels and reads the memory directly, so colour channels must lie in
// the same bytes on both sides, and neither surface may need locking. Modulation, a colour key or
// RLE would change the result in ways Blend does not compute.
bool OwnArithmeticFits(SDL_Surface* src, SDL_Surface* dst) {
    const SDL_PixelFormat* s = src->format;
    const SDL_PixelFormat* d = dst->format;
    if (s->BytesPerPixel != 4 || d->BytesPerPixel != 4 || s->Amask == 0) return false;
    if (s->Rmask != d->Rmask || s->Gmask != d->Gmask || s->Bmask != d->Bmask) return false;
    if (s->Rshift % 8 || s->Gshift % 8 || s->Bshift % 8 || s->Ashift % 8 || s->Aloss) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 alpha = 0, r = 0, g = 0, b = 0;
    SDL_GetSurfaceBlendMode(src, &mode);
    SDL_GetSurfaceAlphaMod(src, &alpha);
    SDL_GetSurfaceColorMod(src, &r, &g, &b);
    return mode == SDL_BLENDMODE_BLEND && alpha == 255 && r == 255 && g == 255 && b == 255 &&
           !SDL_HasColorKey(src) && !SDL_HasSurfaceRLE(src) && !SDL_MUSTLOCK(src) &&
           !SDL_MUSTLOCK(dst);
}

// One pixel, as SDL's MMX blender: each byte of the source times its weight and each byte of
// the destination times 255 - alpha, each shifted down by 8 on its own, then added (at most
// 255). The source's alpha byte is weighted 255 instead of by itself.
uint32_t Blend(uint32_t s, uint32_t d, unsigned alpha, unsigned alphaShift) {
    uint32_t out = 0;
    for (unsigned shift = 0; shift < 32; shift += 8) {
        const unsigned weight = shift == alphaShift ? 255 : alpha;
        // Both shifts round down, so white at alpha 128 over white gives 127 + 126 = 253, not 255.
        const unsigned lane =
            (((s >> shift) & 0xff) * weight >> 8) + (((d >> shift) & 0xff) * (255 - alpha) >> 8);
        out |= static_cast<uint32_t>(std::min(lane, 255u)) << shift;
    }
    return out;
}

}  // namespace

void BlendText(SDL_Surface* src, SDL_Surface* dst, SDL_Rect at) {
    if (!src || !dst) return;
    if (!OwnArithmeticFits(src, dst)) {
        SDL_BlitSurface(src, nullptr, dst, &at);
        return;
    }
    SDL_Rect clip;
    SDL_GetClipRect(dst, &clip);
    const SDL_Rect placed{at.x, at.y, src->w, src->h};
    SDL_Rect drawn;
    if (!SDL_IntersectRect(&placed, &clip, &drawn)) return;
    const uint32_t amask = src->format->Amask;
    const unsigned ashift = src->format->Ashift;
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        // Skips the rows and columns that were cut off: text placed at x -5 with the clip starting
        // at 0 is read from its column 5. Pitch counts bytes and may include padding.
        const auto* from = static_cast<const uint8_t*>(src->pixels) +
                           static_cast<ptrdiff_t>(y - at.y) * src->pitch +
                           static_cast<ptrdiff_t>(drawn.x - at.x) * 4;
        auto* to = static_cast<uint8_t*>(dst->pixels) + static_cast<ptrdiff_t>(y) * dst->pitch +
                   static_cast<ptrdiff_t>(drawn.x) * 4;
        for (int x = 0; x < drawn.w; ++x, from += 4, to += 4) {
            uint32_t s = 0, d = 0;
            std::memcpy(&s, from, 4);
            const uint32_t alpha = s & amask;
            // Clear and solid pixels must bypass Blend, as its rounding would alter them: a 255
            // byte would come out as 254 either way.
            if (alpha == 0) continue;
            if (alpha != amask) {
                std::memcpy(&d, to, 4);
                s = Blend(s, d, alpha >> ashift, ashift);
            }
            std::memcpy(to, &s, 4);
        }
    }
}

}  // namespace pekorin
