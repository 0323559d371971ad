// Screenshots: the client area written as a PNG.
#include <png.h>

#include <vector>

#include "present/render_window.h"

namespace pekorin {

bool SavePng(SDL_Surface* surface, const char* path) {
    if (!surface || !path) return false;
    const SurfacePtr owned(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0));
    SDL_Surface* rgb = owned.get();
    if (!rgb) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgb->w);
    image.height = static_cast<png_uint_32>(rgb->h);
    image.format = PNG_FORMAT_RGB;
    SDL_LockSurface(rgb);
    const int ok = png_image_write_to_file(&image, path, 0, rgb->pixels, rgb->pitch, nullptr);
    SDL_UnlockSurface(rgb);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace pekorin
