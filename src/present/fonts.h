// The one typeface of the window's controls, opened once per size and style.
#pragma once

#include <SDL_ttf.h>

#include <string>

namespace pekorin {

// The file of IPA P-Gothic, the stand-in for the controls' proportional Gothic.
std::string ControlFontPath();
// The font at a character height in pixels with bold and italic synthesised; owned by the
// cache and kept for the program's life. nullptr with SDL_GetError set when it cannot open.
TTF_Font* ControlFont(int pixelHeight, bool bold, bool italic);
// Closes every cached font; call it before TTF_Quit.
void CloseControlFonts();

// The font library for as long as this lives: started with it, and stopped with the cached
// fonts closed first. Throws std::runtime_error, saying why, when it cannot start.
class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
};

}  // namespace pekorin
