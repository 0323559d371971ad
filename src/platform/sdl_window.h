// The main window: a resizable frame around the fixed client area, with the program's
// icon and the two pointer shapes.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "game/form.h"
#include "platform/settings.h"
#include "present/sdl_owned.h"

namespace pekorin {

// How the window opens: its size in screen units, where its frame's top-left corner goes
// (centred without a place), and whether it fills the screen.
struct WindowPlan {
    int width = 0;
    int height = 0;
    std::optional<SDL_Point> place;
    bool fullscreen = false;
    // "auto", "software" or the name of one of SDL's render drivers ("opengl", ...).
    std::string renderer = "auto";
    // What was changed from what was asked for, and why; empty when nothing was.
    std::string note;
};

// SDL makes no window wider or taller than this.
inline constexpr int kLargestWindow = 16384;
inline constexpr int kSmallestWindowWidth = kClientWidth / 4;
inline constexpr int kSmallestWindowHeight = kClientHeight / 4;

// A display's whole area and the part of it windows may take (without panels and docks).
struct DisplayArea {
    SDL_Rect bounds;
    SDL_Rect usable;
};
// The displays SDL knows, the first the primary one.
std::vector<DisplayArea> Displays();

// The least the window may be made: the game's own size, where some display has room for
// it; else that display's usable area, and never less than a quarter of the game's size.
SDL_Point SmallestWindow(const std::vector<DisplayArea>& displays);

// The renderer asked for: $PEKORIN_RENDERER, else the settings' renderer, else "auto",
// which takes the graphics card's OpenGL and SDL's software renderer where OpenGL would
// be drawn on the CPU anyway.
std::string RendererChoice(const WindowSettings& settings);

// The plan from the kept settings and this run's options on these displays: a size the
// player left, no larger than the largest display nor smaller than SmallestWindow; else `scale`
// times the client area, at most the largest multiple that fits the first display; else the largest
// whole multiple that fits it comfortably. The place the player left, unless no display shows it.
WindowPlan PlanWindow(const WindowSettings& settings, std::optional<int> scale, bool fullscreen,
                      const std::vector<DisplayArea>& displays);

struct GameWindow {
    // Destroyed in the reverse order: cursors and renderer before the window.
    WindowPtr window;
    RendererPtr renderer;
    CursorPtr hand;
    CursorPtr arrow;

    // false with SDL_GetError set when no window could be made.
    bool Open(const WindowPlan& plan, const std::string& title);
    // The name of the renderer in use ("software", "opengl", ...).
    std::string RendererName() const;
    bool HasFocus() const;
    bool Fullscreen() const;
    // Between the window and the desktop's full screen.
    void ToggleFullscreen();
    // The top-left corner of the window's frame (its title bar and borders, when a window
    // manager draws them), which is what a new window is placed by; and moving it there.
    SDL_Point FramePlace() const;
    void PlaceFrame(SDL_Point frame);

  private:
    void OpenRenderer(const std::string& choice);

    bool ownFullscreen_ = false;     // full screen made by hand, for want of a window manager
    SDL_Rect windowed_{0, 0, 0, 0};  // the window's place and size before it
};

// The program's icon: a cyan ball on a transparent ground, 32 × 32.
SurfacePtr MakeIcon();

}  // namespace pekorin
