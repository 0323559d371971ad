// The client area with a cover (a page, a note, a replay's sign) blended over it, kept from
// frame to frame: most frames change a little of the picture and less of the cover, and
// blending the whole area again costs more than everything else the window does.
#pragma once

#include <SDL.h>

#include "present/sdl_owned.h"

namespace pekorin {

// What is to be blended over the client area: an ARGB picture of its size (null for none),
// the rectangle outside which it is wholly transparent, and the rectangle that holds every
// pixel of it that changed since the last update.
struct CoverChange {
    SDL_Surface* cover = nullptr;
    SDL_Rect area{0, 0, 0, 0};
    SDL_Rect changed{0, 0, 0, 0};
};

class CoveredClientArea {
  public:
    CoveredClientArea();

    // Brings the picture up to the client area with the cover over it; clientChanged holds
    // every pixel of the client area that changed since the last update. Returns the
    // rectangle that changed (empty when nothing did).
    SDL_Rect Update(SDL_Surface* client, const SDL_Rect& clientChanged, const CoverChange& cover);
    // Someone drew over the picture: the next update blends all of it.
    void Forget() { whole_ = false; }
    SDL_Surface* Surface() const { return surface_.get(); }

  private:
    SurfacePtr surface_;
    bool whole_ = false;  // the picture is the last update's
};

}  // namespace pekorin
