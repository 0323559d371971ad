#include "platform/sdl_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/form.h"
#include "platform/window_scale.h"

namespace pekorin {

namespace {

// At least this much of a window must lie on a display for its place to count.
constexpr int kVisibleEnough = 64;

bool OnSomeDisplay(const SDL_Rect& window) {
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        SDL_Rect common;
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&bounds, &window, &common) &&
            common.w >= kVisibleEnough && common.h >= kVisibleEnough)
            return true;
    }
    return false;
}

// True when the renderer draws with the CPU: SDL's own software renderer, or OpenGL that
// Mesa (or another library) runs on the CPU for want of a graphics card. There the
// OpenGL path only adds copies of every pixel.
bool DrawsOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (std::strstr(name, cpu)) return true;
    return false;
}

int DriverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

}  // namespace

std::string RendererChoice(const WindowSettings& settings) {
    if (const char* env = std::getenv("PEKORIN_RENDERER"); env && *env) return env;
    return settings.renderer.empty() ? "auto" : settings.renderer;
}

WindowPlan PlanWindow(const WindowSettings& settings, std::optional<int> scale, bool fullscreen) {
    WindowPlan plan;
    plan.renderer = RendererChoice(settings);
    plan.fullscreen = fullscreen || settings.fullscreen;
    int multiple = 1;
    if (scale) {
        multiple = *scale;
    } else if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        multiple = FittingMultiple(usable.w, usable.h);
    }
    plan.width = kClientWidth * multiple;
    plan.height = kClientHeight * multiple;
    if (!scale && settings.width && settings.height) {
        plan.width = *settings.width;
        plan.height = *settings.height;
    }
    if (settings.x && settings.y &&
        OnSomeDisplay({*settings.x, *settings.y, plan.width, plan.height}))
        plan.place = SDL_Point{*settings.x, *settings.y};
    return plan;
}

bool GameWindow::Open(const WindowPlan& plan) {
    // The window's own surface serves only the software renderer, there for when OpenGL
    // fails or is not wanted (SDL_RENDER_DRIVER=software): it must not reach for OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Some failures leave no reason of their own; an older, unrelated one must not show.
    SDL_ClearError();
    // Sharp pixels when the picture is scaled up.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    const int x = plan.place ? plan.place->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = plan.place ? plan.place->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (plan.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window.reset(SDL_CreateWindow(kWindowCaption, x, y, plan.width, plan.height, flags));
    if (!window) return false;
    OpenRenderer(plan.renderer);
    if (!renderer) return false;
    if (const SurfacePtr icon = MakeIcon()) SDL_SetWindowIcon(window.get(), icon.get());
    hand.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    arrow.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    SDL_SetWindowMinimumSize(window.get(), kClientWidth / 4, kClientHeight / 4);
    // The bars beside a picture that does not fill the window are black.
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    SDL_RenderPresent(renderer.get());
    return true;
}

void GameWindow::OpenRenderer(const std::string& choice) {
    constexpr Uint32 kAccelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    if (choice == "software") {
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    } else if (choice != "auto") {
        const int index = DriverIndex(choice);
        if (index < 0)
            std::fprintf(stderr, "pekorin: no renderer called \"%s\" here; choosing one\n",
                         choice.c_str());
        else
            renderer.reset(SDL_CreateRenderer(window.get(), index, kAccelerated));
    }
    if (!renderer) {
        renderer.reset(SDL_CreateRenderer(window.get(), -1, kAccelerated));
        // SDL_RENDER_DRIVER names the player's own choice, which stands.
        const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (renderer && !(asked && *asked) && DrawsOnTheCpu(renderer.get())) renderer.reset();
    }
    // Without a graphics card the picture still shows; the loop's own pacing then rules.
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
}

std::string GameWindow::RendererName() const {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer.get(), &info) != 0) return "none";
    return info.name;
}

bool GameWindow::Fullscreen() const {
    return window && (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GameWindow::ToggleFullscreen() {
    if (window)
        SDL_SetWindowFullscreen(window.get(), Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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
