// The main window: a resizable frame around the fixed client area, with the program's
// icon and the two pointer shapes.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/settings.h"
#include "present/sdl_owned.h"

namespace pekorin {

// How the window opens: its size in screen units, where (centred without a place), and
// whether it fills the screen.
struct WindowPlan {
    int width = 0;
    int height = 0;
    std::optional<SDL_Point> place;
    bool fullscreen = false;
    // "auto", "software" or the name of one of SDL's render drivers ("opengl", ...).
    std::string renderer = "auto";
};

// The renderer asked for: $PEKORIN_RENDERER, else the settings' renderer, else "auto",
// which takes the graphics card's OpenGL and SDL's software renderer where OpenGL would
// be drawn on the CPU anyway.
std::string RendererChoice(const WindowSettings& settings);

// The plan from the kept settings and this run's options: a size the player left, else
// `scale` times the client area, else the largest whole multiple that fits the display;
// the place the player left, unless no display shows it.
WindowPlan PlanWindow(const WindowSettings& settings, std::optional<int> scale, bool fullscreen);

struct GameWindow {
    // Destroyed in the reverse order: cursors and renderer before the window.
    WindowPtr window;
    RendererPtr renderer;
    CursorPtr hand;
    CursorPtr arrow;

    // false with SDL_GetError set when no window could be made.
    bool Open(const WindowPlan& plan);
    // The name of the renderer in use ("software", "opengl", ...).
    std::string RendererName() const;
    bool HasFocus() const;
    bool Fullscreen() const;
    // Between the window and the desktop's full screen.
    void ToggleFullscreen();

  private:
    void OpenRenderer(const std::string& choice);
};

// The program's icon: a cyan ball on a transparent ground, 32 × 32.
SurfacePtr MakeIcon();

}  // namespace pekorin
