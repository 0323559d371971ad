// Screenshots: the client area written as a PNG.
#include <png.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "present/render_window.h"

namespace pekorin {

bool SavePng(SDL_Surface* surface, const char* path, std::string* why) {
    const auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!surface || !path) return fail("nothing to save");
    const SurfacePtr owned(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0));
    SDL_Surface* rgb = owned.get();
    if (!rgb) return fail(SDL_GetError());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgb->w);
    image.height = static_cast<png_uint_32>(rgb->h);
    image.format = PNG_FORMAT_RGB;
    SDL_LockSurface(rgb);
    errno = 0;
    const int ok = png_image_write_to_file(&image, path, 0, rgb->pixels, rgb->pitch, nullptr);
    const int error = errno;
    SDL_UnlockSurface(rgb);
    // libpng's own words: the system's reason for a file it could not open, write or close
    // (a full disk, a folder it may not write), or what it found wrong itself.
    std::string reason = image.message;
    png_image_free(&image);
    if (ok != 0) return true;
    if (reason.empty()) reason = error ? std::strerror(error) : "libpng gives no reason";
    return fail(reason);
}

}  // namespace pekorin
