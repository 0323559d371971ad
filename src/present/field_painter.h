// The drawing surface: the 649 × 441 play field, painted from a frame's draw list with the
// catalogue's pictures.
#pragma once

#include <SDL.h>

#include "machine/draw_list.h"
#include "present/catalogue.h"
#include "present/sdl_owned.h"

namespace pekorin {

class FieldPainter {
  public:
    // Throws std::runtime_error when the surface cannot be made.
    explicit FieldPainter(const Catalogue& catalogue);

    // Black, then every picture of the list in order, each clipped to the field. (The black
    // is left out under an opaque first picture that covers the field.)
    void Paint(const DrawList& pictures);
    SDL_Surface* Surface() const { return surface_.get(); }

  private:
    const Catalogue& catalogue_;
    SurfacePtr surface_;
};

}  // namespace pekorin
