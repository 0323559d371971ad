// SDL objects owned the C++ way: each pointer frees its object with the right SDL call
// when it goes, so no path out of a function can leak or double-free one.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace pekorin {

template <typename T, void (*Free)(T*)>
struct SdlDeleter {
    void operator()(T* p) const {
        if (p) Free(p);
    }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_Surface, SDL_FreeSurface>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_Texture, SDL_DestroyTexture>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_Renderer, SDL_DestroyRenderer>>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter<SDL_Window, SDL_DestroyWindow>>;
using CursorPtr = std::unique_ptr<SDL_Cursor, SdlDeleter<SDL_Cursor, SDL_FreeCursor>>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter<TTF_Font, TTF_CloseFont>>;

// A new 32-bit XRGB surface, the one pixel format the game draws in; empty on failure,
// with SDL_GetError set.
inline SurfacePtr NewXrgbSurface(int width, int height) {
    return SurfacePtr(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888));
}

}  // namespace pekorin
