// Screenshots: the client area written as a PNG.
#include <png.h>

#include <string>

#include "os/safe_write.h"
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
    // Encoded in memory and saved through the system's own file calls, which take the path
    // as UTF-8 everywhere (libpng's fopen would read it in the Windows code page).
    std::string bytes;
    SDL_LockSurface(rgb);
    png_alloc_size_t size = 0;
    int ok = png_image_write_to_memory(&image, nullptr, &size, 0, rgb->pixels, rgb->pitch, nullptr);
    if (ok != 0) {
        bytes.resize(size);
        ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb->pixels, rgb->pitch,
                                       nullptr);
        bytes.resize(size);
    }
    SDL_UnlockSurface(rgb);
    const std::string reason = image.message;
    png_image_free(&image);
    if (ok == 0) return fail(reason.empty() ? "libpng gives no reason" : reason);
    // The system's reason for a file it could not write (a full disk, a folder it may not
    // write, no such folder).
    const Result<> saved = ReplaceFile(path, bytes);
    return saved ? true : fail(saved.error());
}

}  // namespace pekorin
