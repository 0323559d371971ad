/*
 * Draws one 32-bit surface onto another with per-pixel alpha, doing the arithmetic itself where
 * the formats and blend state allow and passing every other pair to SDL_BlitSurface. The drawing
 * overload clips first, then locks, then mixes row by row. As with SDL's own blit, `at` gives the
 * position and comes back as the rectangle drawn.
 */
#include "present/blend.h"

#include <cstdint>
#include <cstring>

namespace pekorin {

namespace {

bool OursToBlend(SDL_Surface* src, SDL_Surface* dst) {
    const SDL_PixelFormat* s = src->format;
    const SDL_PixelFormat* d = dst->format;
    if (s->BytesPerPixel != 4 || d->BytesPerPixel != 4 || s->Amask == 0) return false;
    if (s->Rmask != d->Rmask || s->Gmask != d->Gmask || s->Bmask != d->Bmask) return false;
    // Blend works on whole bytes, so each channel must start on a byte boundary and alpha must
    // have its full 8 bits.
    if (s->Rshift % 8 || s->Gshift % 8 || s->Bshift % 8 || s->Ashift % 8 || s->Aloss) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 alpha = 0;
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetSurfaceBlendMode(src, &mode);
    SDL_GetSurfaceAlphaMod(src, &alpha);
    SDL_GetSurfaceColorMod(src, &r, &g, &b);
    Uint32 key = 0;
    // SDL_GetColorKey returns nonzero when no key is set, so a keyed source goes to SDL.
    return mode == SDL_BLENDMODE_BLEND && alpha == 255 && r == 255 && g == 255 && b == 255 &&
           SDL_GetColorKey(src, &key) != 0;
}

// One pixel, every byte of the word as the alpha's own: the alpha byte is the source's
// alpha against 255, the others the source's colour against the alpha.
Uint32 Blend(Uint32 s, Uint32 d, unsigned ashift) {
    const Uint32 a = (s >> ashift) & 0xff;
    // Both shortcuts matter to the result: the shift by 8 divides by 256, so at alpha 0 a
    // destination byte of 100 would become 99.
    if (a == 0) return d;
    if (a == 255) return s;
    Uint32 out = 0;
    for (unsigned shift = 0; shift < 32; shift += 8) {
        const Uint32 weight = shift == ashift ? 255 : a;
        const Uint32 sc = (s >> shift) & 0xff;
        const Uint32 dc = (d >> shift) & 0xff;
        // With alpha 128, source 200 over destination 100 gives 100 + 49 = 149. The sum never
        // exceeds 254, so nothing carries into the next byte.
        out |= (((sc * weight) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
    }
    return out;
}

}  // namespace

int BlendSurface(SDL_Surface* src, SDL_Surface* dst, SDL_Rect* at) {
    return BlendSurface(src, nullptr, dst, at);
}

int BlendSurface(SDL_Surface* src, const SDL_Rect* from, SDL_Surface* dst, SDL_Rect* at) {
    if (!src || !dst) return SDL_SetError("BlendSurface: no surface");
    if (!OursToBlend(src, dst)) return SDL_BlitSurface(src, from, dst, at);
    // The part asked for that the source has, moved as SDL moves it when the part starts
    // outside the source; then what of it lands inside the destination's clip rectangle.
    const SDL_Rect whole{0, 0, src->w, src->h};
    SDL_Rect part = whole;
    if (from && !SDL_IntersectRect(from, &whole, &part)) {
        if (at) at->w = at->h = 0;
        return 0;
    }
    // A `from` starting at x = -3 loses three columns, so the picture lands three pixels further
    // right.
    const int shiftX = from ? part.x - from->x : 0, shiftY = from ? part.y - from->y : 0;
    SDL_Rect clip;
    SDL_GetClipRect(dst, &clip);
    const SDL_Rect placed{(at ? at->x : 0) + shiftX, (at ? at->y : 0) + shiftY, part.w, part.h};
    SDL_Rect drawn;
    if (!SDL_IntersectRect(&placed, &clip, &drawn)) {
        if (at) at->w = at->h = 0;
        return 0;
    }
    // `placed` already holds the position asked for, so `at` can be overwritten here.
    if (at) *at = drawn;
    const bool lockSrc = SDL_MUSTLOCK(src), lockDst = SDL_MUSTLOCK(dst);
    if (lockSrc && SDL_LockSurface(src) != 0) return -1;
    if (lockDst && SDL_LockSurface(dst) != 0) {
        if (lockSrc) SDL_UnlockSurface(src);
        return -1;
    }
    const unsigned ashift = src->format->Ashift;
    for (int y = 0; y < drawn.h; ++y) {
        // What the clip cut from the left or top is skipped in the source too: placed at -5 and
        // drawn from 0, reading starts five columns in.
        const auto* s = static_cast<const Uint8*>(src->pixels) +
                        static_cast<size_t>(part.y + drawn.y - placed.y + y) * src->pitch +
                        static_cast<size_t>(part.x + drawn.x - placed.x) * 4;
        auto* d = static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(drawn.y + y) * dst->pitch +
                  static_cast<size_t>(drawn.x) * 4;
        for (int x = 0; x < drawn.w; ++x) {
            Uint32 sp, dp;
            std::memcpy(&sp, s + 4 * x, 4);
            std::memcpy(&dp, d + 4 * x, 4);
            dp = Blend(sp, dp, ashift);
            std::memcpy(d + 4 * x, &dp, 4);
        }
    }
    if (lockDst) SDL_UnlockSurface(dst);
    if (lockSrc) SDL_UnlockSurface(src);
    return 0;
}

}  // namespace pekorin
