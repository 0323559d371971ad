// The typeface of the window's controls, the one its language's row names, opened once per
// size and style.
#pragma once

#include <SDL_ttf.h>

#include <string>

#include "base/language.h"

namespace pekorin {

// The text drawn from now on is in the typeface of the language's row; until a language is
// told, the first row's. A session tells its language before it draws.
void UseFontOf(Language language);
// From now on the typefaces are opened from this folder (ending in its separator), each by
// its row's subset file, instead of being looked for on the system; empty: looked for again.
// A build with PEKORIN_SUBSET_FONTS always opens the subsets, by default from the fonts folder
// beside the executable.
void UseFontFolder(std::string folder);
// The file of the typeface in use.
const std::string& ControlFontPath();
// The font in use at a character height in pixels with bold and italic synthesised; owned
// by the cache and kept for the program's life. nullptr with SDL_GetError set when it cannot
// open.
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
