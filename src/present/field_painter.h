// The drawing surface: the 649 × 441 play field, painted from a frame's draw list with the
// catalogue's pictures.
#pragma once

#include <SDL.h>

#include <vector>

#include "machine/draw_list.h"
#include "present/catalogue.h"
#include "present/sdl_owned.h"

namespace pekorin {

class FieldPainter {
  public:
    // Throws std::runtime_error when the surface cannot be made.
    explicit FieldPainter(const Catalogue& catalogue);

    // Makes the field show black, then every picture of the list in order, each clipped to
    // the field. (The black is left out under an opaque first picture that covers the
    // field.) Only the places where this list and the one painted last differ are painted
    // again: most of a frame's pictures stand where they stood.
    void Paint(const DrawList& pictures);
    SDL_Surface* Surface() const { return surface_.get(); }
    // The next Paint paints the whole field, whatever it painted before.
    void Forget() { painted_ = false; }
    // The part of the field that Paint changed since the last call (it may be more than
    // the pixels that changed; empty when nothing did).
    SDL_Rect TakeChanged();

  private:
    void PaintWithin(const DrawList& pictures, const SDL_Rect& within);
    void PaintAll(const DrawList& pictures);
    void Touch(const SDL_Rect& r);

    const Catalogue& catalogue_;
    SurfacePtr surface_;
    // What the field shows now: the list last painted and each picture's box on the field.
    DrawList shown_;
    std::vector<SDL_Rect> shownBoxes_;
    bool painted_ = false;
    int catalogueLoads_ = 0;
    // Kept between frames so that a frame allocates nothing.
    std::vector<SDL_Rect> boxes_;
    std::vector<SDL_Rect> dirty_;
    SDL_Rect changed_{0, 0, 0, 0};
};

}  // namespace pekorin
