#include "present/field_painter.h"

#include <stdexcept>
#include <string>

#include "world/game_state.h"

namespace pekorin {

FieldPainter::FieldPainter(const Catalogue& catalogue)
    : catalogue_(catalogue), surface_(NewXrgbSurface(kSurfaceWidth, kSurfaceHeight)) {
    if (!surface_) throw std::runtime_error(std::string("drawing surface: ") + SDL_GetError());
}

namespace {

// An opaque picture over the whole field hides whatever was under it.
bool CoversTheField(const DrawCommand& c, const SDL_Surface* field) {
    const PictureEntry& e = *c.picture;
    return !c.turned && !e.transparent && c.x <= 0 && c.y <= 0 && c.x + e.width >= field->w &&
           c.y + e.height >= field->h;
}

}  // namespace

void FieldPainter::Paint(const DrawList& pictures) {
    if (pictures.empty() || !CoversTheField(pictures.front(), surface_.get()))
        SDL_FillRect(surface_.get(), nullptr, 0);
    for (const DrawCommand& c : pictures) {
        const Picture& picture = catalogue_.Of(*c.picture);
        if (c.turned)
            Catalogue::DrawRotated(surface_.get(), picture, c.x, c.y, c.width, c.height, c.cx, c.cy,
                                   c.angle);
        else
            Catalogue::Draw(surface_.get(), picture, c.x, c.y);
    }
}

}  // namespace pekorin
