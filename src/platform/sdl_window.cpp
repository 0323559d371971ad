#include "platform/sdl_window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "os/report.h"
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

#include "game/form.h"
#include "platform/window_scale.h"

namespace pekorin {

namespace {

// At least this much of a window must lie on a display for its place to count.
constexpr int kVisibleEnough = 64;

bool OnSomeDisplay(const SDL_Rect& window, const std::vector<DisplayArea>& displays) {
    for (const DisplayArea& d : displays) {
        SDL_Rect common;
        if (SDL_IntersectRect(&d.bounds, &window, &common) && common.w >= kVisibleEnough &&
            common.h >= kVisibleEnough)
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

// True where any OpenGL renderer would draw on the CPU, known without making one (which
// loads the whole rasteriser, a thread for each processor and its buffers, only for it to be
// dropped): an X display that offers no direct rendering, neither DRI2 nor DRI3 nor NVIDIA's
// own, such as a virtual X server. Elsewhere the renderer made tells (DrawsOnTheCpu).
bool OpenGlOnlyOnTheCpu(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(info.info.x11.display, direct, &opcode, &event, &error)) return false;
    }
    return true;
#else
    (void)w;
    return false;
#endif
}

// True on an X display that no window manager looks after (none has announced itself on
// the root window as the window-manager specification asks).
bool WithoutWindowManager(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    const bool announced = status == Success && data && count == 1;
    if (data) XFree(data);
    return !announced;
#else
    (void)w;
    return false;
#endif
}

int DriverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

}  // namespace

SDL_Point SmallestWindow(const std::vector<DisplayArea>& displays) {
    if (displays.empty()) return {kClientWidth, kClientHeight};
    int w = 0, h = 0;
    for (const DisplayArea& d : displays) {
        w = std::max(w, d.usable.w);
        h = std::max(h, d.usable.h);
    }
    return {std::clamp(w, kSmallestWindowWidth, kClientWidth),
            std::clamp(h, kSmallestWindowHeight, kClientHeight)};
}

std::string RendererChoice(const WindowSettings& settings) {
    if (const char* env = std::getenv("PEKORIN_RENDERER"); env && *env) return env;
    return settings.renderer.empty() ? "auto" : settings.renderer;
}

WindowPlan PlanWindow(const WindowSettings& settings, std::optional<int> scale, bool fullscreen,
                      const std::vector<DisplayArea>& displays) {
    WindowPlan plan;
    plan.renderer = RendererChoice(settings);
    plan.fullscreen = fullscreen || settings.fullscreen;
    int multiple = 1;
    if (!displays.empty()) {
        const SDL_Rect& usable = displays.front().usable;
        const int fits = std::max(1, std::min(usable.w / kClientWidth, usable.h / kClientHeight));
        multiple = FittingMultiple(usable.w, usable.h);
        if (scale && *scale > fits) {
            plan.note = "--scale " + std::to_string(*scale) + " (" +
                        std::to_string(kClientWidth * *scale) + " x " +
                        std::to_string(kClientHeight * *scale) + ") does not fit the display's " +
                        std::to_string(usable.w) + " x " + std::to_string(usable.h) +
                        "; opening at " + std::to_string(fits) + " times instead";
            scale = fits;
        }
    }
    if (scale) multiple = *scale;
    plan.width = kClientWidth * multiple;
    plan.height = kClientHeight * multiple;
    if (!scale && settings.width && settings.height) {
        // No larger than the largest display, nor than SDL makes a window at all.
        int widest = kLargestWindow;
        int tallest = kLargestWindow;
        if (!displays.empty()) {
            widest = tallest = 0;
            for (const DisplayArea& d : displays) {
                widest = std::max(widest, std::min(d.bounds.w, kLargestWindow));
                tallest = std::max(tallest, std::min(d.bounds.h, kLargestWindow));
            }
        }
        const SDL_Point least = SmallestWindow(displays);
        plan.width = std::clamp(*settings.width, least.x, std::max(least.x, widest));
        plan.height = std::clamp(*settings.height, least.y, std::max(least.y, tallest));
        if (plan.width != *settings.width || plan.height != *settings.height)
            plan.note = "the kept window size " + std::to_string(*settings.width) + " x " +
                        std::to_string(*settings.height) + " does not fit the display; using " +
                        std::to_string(plan.width) + " x " + std::to_string(plan.height);
    }
    if (settings.x && settings.y &&
        OnSomeDisplay({*settings.x, *settings.y, plan.width, plan.height}, displays))
        plan.place = SDL_Point{*settings.x, *settings.y};
    return plan;
}

std::vector<DisplayArea> Displays() {
    std::vector<DisplayArea> displays;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        DisplayArea area;
        if (SDL_GetDisplayBounds(d, &area.bounds) != 0) continue;
        if (SDL_GetDisplayUsableBounds(d, &area.usable) != 0) area.usable = area.bounds;
        displays.push_back(area);
    }
    return displays;
}

bool GameWindow::Open(const WindowPlan& plan, const std::string& title) {
    // Another try starts afresh.
    arrow.reset();
    hand.reset();
    renderer.reset();
    window.reset();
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
    window.reset(SDL_CreateWindow(title.c_str(), x, y, plan.width, plan.height, flags));
    if (!window) return false;
    OpenRenderer(plan.renderer);
    if (!renderer) return false;
    if (const SurfacePtr icon = MakeIcon()) SDL_SetWindowIcon(window.get(), icon.get());
    hand.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    arrow.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    const SDL_Point least = SmallestWindow(Displays());
    SDL_SetWindowMinimumSize(window.get(), least.x, least.y);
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
            Report("no renderer called \"" + choice + "\" here; choosing one");
        else
            renderer.reset(SDL_CreateRenderer(window.get(), index, kAccelerated));
    }
    if (!renderer) {
        // SDL_RENDER_DRIVER names the player's own choice, which stands.
        const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool chosen = asked && *asked;
        if (chosen || !OpenGlOnlyOnTheCpu(window.get())) {
            renderer.reset(SDL_CreateRenderer(window.get(), -1, kAccelerated));
            if (renderer && !chosen && DrawsOnTheCpu(renderer.get())) renderer.reset();
        }
    }
    // Without a graphics card the picture still shows; the loop's own pacing then rules.
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
}

std::string GameWindow::RendererName() const {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer.get(), &info) != 0) return "none";
    return info.name;
}

// A new window is put with its frame at the place asked for, while SDL reports and moves
// the client area inside it: the place is kept as the frame's, or every start would move
// the window down by its title bar.
SDL_Point GameWindow::FramePlace() const {
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(window.get(), &x, &y);
    if (SDL_GetWindowBordersSize(window.get(), &top, &left, nullptr, nullptr) != 0) top = left = 0;
    return {x - left, y - top};
}

void GameWindow::PlaceFrame(SDL_Point frame) {
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window.get(), &top, &left, nullptr, nullptr) != 0) top = left = 0;
    SDL_SetWindowPosition(window.get(), frame.x + left, frame.y + top);
}

bool GameWindow::Fullscreen() const {
    return window &&
           (ownFullscreen_ || (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                  SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::ToggleFullscreen() {
    SDL_Window* w = window.get();
    if (!w) return;
    if (ownFullscreen_) {
        ownFullscreen_ = false;
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_SetWindowSize(w, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
        return;
    }
    if (Fullscreen()) {
        SDL_SetWindowFullscreen(w, 0);
        return;
    }
    // Full screen is the window manager's to grant. Without one, X leaves the window as it
    // is while SDL takes it for the screen's size, and the picture would be drawn for a
    // window it does not have: the window is made the screen's size and place instead.
    if (!WithoutWindowManager(w)) {
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &screen) != 0) return;
    SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
    ownFullscreen_ = true;
    SDL_SetWindowBordered(w, SDL_FALSE);
    SDL_SetWindowPosition(w, screen.x, screen.y);
    SDL_SetWindowSize(w, screen.w, screen.h);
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
