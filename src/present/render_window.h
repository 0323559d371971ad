// Paints the whole client area (every visible control and the drawing surface) into a
// software surface. The window shows it; the headless runner saves it as a screenshot.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/controls.h"
#include "present/sdl_owned.h"

namespace pekorin {

class TForm1;
struct Control;

// The whole client area: every visible control, with the painted play field where the
// drawing surface is. Empty with SDL_GetError set when it cannot be drawn.
SurfacePtr RenderClientArea(const TForm1& form, SDL_Surface* field);
// The client area kept from frame to frame, redrawn only where something changed: the play
// field, and the controls whose look changed (where they were and where they are now).
// Its pixels are always those RenderClientArea would give for the same form and field.
class ClientAreaPainter {
  public:
    ClientAreaPainter();
    // Brings the picture up to date; false with SDL_GetError set when a font is missing,
    // and then the next update redraws everything. fieldChanged, when given, holds every
    // pixel of the field that changed since the last update (in the field's own
    // coordinates); without it the whole field is taken as changed.
    bool Update(const TForm1& form, SDL_Surface* field, const SDL_Rect* fieldChanged = nullptr);
    SDL_Surface* Surface() const { return surface_.get(); }
    // The rectangle that changed since the last call (empty when nothing did).
    SDL_Rect TakeChanged();

  private:
    void Touch(const SDL_Rect& r);

    SurfacePtr surface_;
    std::vector<Control> kept_;  // the controls as last drawn
    std::vector<SDL_Rect> keptBoxes_;
    SDL_Rect changed_{0, 0, 0, 0};
    bool redrawAll_ = true;
};

// The width a control takes on the screen: a label that sizes itself to its text is as
// wide as its caption in its font (its stored width when no font can be had).
int ShownWidth(const Control& control);
// Fills a rectangle of the surface with a colour given as 0xRRGGBB.
void Fill(SDL_Surface* dst, SDL_Rect r, uint32_t rgb);
// Writes the surface to a PNG file; false on failure, with the reason in *why when given.
bool SavePng(SDL_Surface* surface, const char* path, std::string* why = nullptr);

}  // namespace pekorin
