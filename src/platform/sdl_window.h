// The main window: fixed client area, centred, with the program's icon and the two
// pointer shapes.
#pragma once

#include <SDL.h>

namespace pekorin {

struct GameWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Cursor* hand = nullptr;
    SDL_Cursor* arrow = nullptr;

    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // false with SDL_GetError set when no window could be made.
    bool Open();
    bool HasFocus() const;
};

// The program's icon: a cyan ball on a transparent ground, 32 × 32.
SDL_Surface* MakeIcon();

}  // namespace pekorin
