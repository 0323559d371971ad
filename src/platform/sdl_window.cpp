#include "platform/sdl_window.h"

#include "game/form.h"

namespace pekorin {

bool GameWindow::Open() {
    // The window's own surface serves only the software renderer, there for when OpenGL
    // fails or is not wanted (SDL_RENDER_DRIVER=software): it must not reach for OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Some failures leave no reason of their own; an older, unrelated one must not show.
    SDL_ClearError();
    window.reset(SDL_CreateWindow(kWindowCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kClientWidth, kClientHeight, SDL_WINDOW_SHOWN));
    if (!window) return false;
    renderer.reset(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // Without a graphics card the picture still shows; the loop's own pacing then rules.
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) return false;
    if (const SurfacePtr icon = MakeIcon()) SDL_SetWindowIcon(window.get(), icon.get());
    hand.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    arrow.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    SDL_SetRenderDrawColor(renderer.get(), 255, 255, 255, 255);
    SDL_RenderClear(renderer.get());
    SDL_RenderPresent(renderer.get());
    return true;
}

bool GameWindow::HasFocus() const {
    return window && (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

SurfacePtr MakeIcon() {
    constexpr int kSize = 32;
    SurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!icon) return nullptr;
    auto* pixels = static_cast<Uint32*>(icon->pixels);
    const int stride = icon->pitch / 4;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double dx = x - 15.5;
            const double dy = y - 15.5;
            const double d2 = dx * dx + dy * dy;
            Uint32 c = 0x00000000;
            if (d2 <= 15.0 * 15.0) c = 0xFF1E8C9E;                               // dark rim
            if (d2 <= 13.0 * 13.0) c = 0xFF3FE0F0;                               // cyan body
            if ((x - 11) * (x - 11) + (y - 10) * (y - 10) <= 9) c = 0xFFFFFFFF;  // shine
            pixels[y * stride + x] = c;
        }
    }
    return icon;
}

}  // namespace pekorin
