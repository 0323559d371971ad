// Drawing a surface with per-pixel alpha (the fonts' blended text, the translucent cover)
// onto the game's pictures, with one rounding on every machine.
#pragma once

#include <SDL.h>

namespace pekorin {

// As SDL_BlitSurface(src, nullptr, dst, at), and for a 32-bit source with an alpha channel
// blended onto a 32-bit destination of the same red, green and blue places, every byte the
// one SDL's x86 blitter gives: each channel (s * a >> 8) + (d * (255 - a) >> 8), a source
// pixel of alpha 255 copied whole, one of alpha 0 left out. SDL's portable blitter, which a
// build without MMX (WebAssembly, arm64) takes, rounds otherwise, by up to 2 in a channel,
// so text edges would differ between machines. Any other pair of surfaces, or a blend mode
// or colour modulation of the source, goes to SDL_BlitSurface. at's size becomes the part
// drawn, as SDL_BlitSurface leaves it. Returns 0, or -1 with SDL_GetError set.
int BlendSurface(SDL_Surface* src, SDL_Surface* dst, SDL_Rect* at);
// The same for the part `from` of the source (all of it when null), as
// SDL_BlitSurface(src, from, dst, at).
int BlendSurface(SDL_Surface* src, const SDL_Rect* from, SDL_Surface* dst, SDL_Rect* at);

}  // namespace pekorin
