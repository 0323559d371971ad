// Small pictures of a game pad's controls, drawn by our own code so that they name a button
// by its place, as every pad has it, and never by a maker's lettering: four dots with the one
// meant filled, a stick seen from above, a start button, and the shoulder buttons.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace pekorin {

enum class PadPicture { South, East, West, North, Stick, Start, Shoulders };

// Draws the picture into `box` of an XRGB or ARGB surface in `ink`; what lies between its
// lines is left as it was.
void DrawPadPicture(SDL_Surface* surface, PadPicture picture, SDL_Rect box, uint32_t ink);

}  // namespace pekorin
