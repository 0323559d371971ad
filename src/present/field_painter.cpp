/*
 * Paints a frame's draw list onto one surface that is made once and reused. Each command is looked
 * up in the catalogue, which must outlive the painter, and copied plainly or through DrawRotated;
 * later commands cover earlier ones.
 */
#include "present/field_painter.h"

#include <stdexcept>
#include <string>

#include "world/game_state.h"

namespace pekorin {

FieldPainter::FieldPainter(const Catalogue& catalogue)
    : catalogue_(catalogue), surface_(NewXrgbSurface(kSurfaceWidth, kSurfaceHeight)) {
    if (!surface_) throw std::runtime_error(std::string("drawing surface: ") + SDL_GetError());
}

void FieldPainter::Paint(const DrawList& pictures) {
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
