#include "platform/sdl_window.h"

#include "app/form.h"

namespace pekorin {

GameWindow::~GameWindow() {
    if (hand) SDL_FreeCursor(hand);
    if (arrow) SDL_FreeCursor(arrow);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
}

bool GameWindow::Open() {
    // The window's own surface serves only the software renderer, there for when OpenGL
    // fails or is not wanted (SDL_RENDER_DRIVER=software): it must not reach for OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Some failures leave no reason of their own; an older, unrelated one must not show.
    SDL_ClearError();
    window = SDL_CreateWindow(kWindowCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kClientWidth, kClientHeight, SDL_WINDOW_SHOWN);
    if (!window) return false;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without a graphics card the picture still shows; the loop's own pacing then rules.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;
    if (SDL_Surface* icon = MakeIcon()) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return true;
}

bool GameWindow::HasFocus() const {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

SDL_Surface* MakeIcon() {
    constexpr int kSize = 32;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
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
