// Not built yet: its owner replaces this file.
#include "present/render_window.h"

#include "app/form.h"

namespace pekorin {

SDL_Surface* RenderClientArea(TForm1&) {
    return nullptr;
}
bool SavePng(SDL_Surface*, const char*) {
    return false;
}

}  // namespace pekorin
