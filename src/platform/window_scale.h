// Showing the fixed 845 × 637 client area in a window of any size: the largest picture
// that fits with its aspect kept, centred, the rest black; and pointer positions mapped
// back onto the client area.
#pragma once

#include <SDL.h>

#include <optional>

namespace pekorin {

// Where the client area goes in an output of outW × outH pixels; only whole multiples
// (at least 1×) when integerScale.
SDL_Rect FitClientArea(int outW, int outH, bool integerScale);

// Whether the client area is shown in whole multiples only: always when the player asked
// for it; in full screen (`sharp`) when the output takes it at least twice, where a blurred
// fraction would show most (once only would leave most of the screen black).
bool WholeMultiples(bool always, bool sharp, int outW, int outH);

// A pointer at window point (x, y) in client-area pixels, for a window of windowW × windowH
// points shown on outW × outH pixels with the client area at `shown`. The result may lie
// outside the client area (a drag beyond its edge); `inside` says whether it is on it.
struct ClientPoint {
    int x = 0;
    int y = 0;
    bool inside = false;
};
ClientPoint ToClientArea(int x, int y, int windowW, int windowH, int outW, int outH,
                         const SDL_Rect& shown);

// The largest whole multiple of the client area that fits comfortably (90 %) in a usable
// display area of w × h, at least 1.
int FittingMultiple(int w, int h);

}  // namespace pekorin
