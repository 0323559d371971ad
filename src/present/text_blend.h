// Drawing rendered text (SDL_ttf's blended surfaces) onto a picture with the same arithmetic on
// every CPU. SDL picks its blender by the processor: on x86 an MMX one, elsewhere (WebAssembly,
// arm64) a plain C one that rounds otherwise, a level in 255 apart on most of the text's
// anti-aliased edge pixels. Here the x86 one's arithmetic is done in plain C++, so that the
// Linux game draws exactly what it always drew and a browser draws the same pixels.
#pragma once

#include <SDL.h>

namespace pekorin {

// As SDL_BlitSurface(src, nullptr, dst, &at) with src's per-pixel alpha blended, within dst's
// clip rectangle: src ARGB-like 32-bit with alpha, dst 32-bit with the same colour masks. Any
// other pair of formats, or a surface with an alpha or colour modulation or another blend
// mode, goes to SDL_BlitSurface itself.
void BlendText(SDL_Surface* src, SDL_Surface* dst, SDL_Rect at);

}  // namespace pekorin
