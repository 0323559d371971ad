// Paints the whole client area (every visible control and the drawing surface) into a
// software surface. The window shows it; the headless runner saves it as a screenshot.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "present/sdl_owned.h"

namespace pekorin {

class TForm1;
struct Control;

// The whole client area: every visible control, with the painted play field where the
// drawing surface is. Empty with SDL_GetError set when it cannot be drawn.
SurfacePtr RenderClientArea(const TForm1& form, SDL_Surface* field);
// The width a control takes on the screen: a label that sizes itself to its text is as
// wide as its caption in its font (its stored width when no font can be had).
int ShownWidth(const Control& control);
// Fills a rectangle of the surface with a colour given as 0xRRGGBB.
void Fill(SDL_Surface* dst, SDL_Rect r, uint32_t rgb);
// Writes the surface to a PNG file; false on failure.
bool SavePng(SDL_Surface* surface, const char* path);

}  // namespace pekorin
