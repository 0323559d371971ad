// The main window: fixed client area, centred, with the program's icon and the two
// pointer shapes.
#pragma once

#include <SDL.h>

#include "present/sdl_owned.h"

namespace pekorin {

struct GameWindow {
    // Destroyed in the reverse order: cursors and renderer before the window.
    WindowPtr window;
    RendererPtr renderer;
    CursorPtr hand;
    CursorPtr arrow;

    // false with SDL_GetError set when no window could be made.
    bool Open();
    bool HasFocus() const;
};

// The program's icon: a cyan ball on a transparent ground, 32 × 32.
SurfacePtr MakeIcon();

}  // namespace pekorin
