#include "present/field_painter.h"

#include <algorithm>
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

bool NeedsBlack(const DrawList& pictures, const SDL_Surface* field) {
    return pictures.empty() || !CoversTheField(pictures.front(), field);
}

// Two commands that put the same pixels in the same places.
bool SameDrawing(const DrawCommand& a, const DrawCommand& b) {
    if (a.picture != b.picture || a.x != b.x || a.y != b.y || a.turned != b.turned) return false;
    return !a.turned || (a.width == b.width && a.height == b.height && a.cx == b.cx &&
                         a.cy == b.cy && a.angle == b.angle);
}

// Every pixel the command may touch. (The catalogue checks at load that each picture has
// its table item's size.)
SDL_Rect BoxOf(const DrawCommand& c) {
    if (c.turned) return Catalogue::RotatedBounds(c.x, c.y, c.width, c.height, c.cx, c.cy, c.angle);
    return {c.x, c.y, c.picture->width, c.picture->height};
}

long Area(const SDL_Rect& r) {
    return static_cast<long>(r.w) * r.h;
}

void DrawOne(SDL_Surface* field, const Catalogue& catalogue, const DrawCommand& c) {
    const Picture& picture = catalogue.Of(*c.picture);
    if (c.turned)
        Catalogue::DrawRotated(field, picture, c.x, c.y, c.width, c.height, c.cx, c.cy, c.angle);
    else
        Catalogue::Draw(field, picture, c.x, c.y);
}

// Past this many separate places, or this share of the field, painting everything costs
// less than finding what to paint in each place.
constexpr size_t kMostPlaces = 48;
constexpr long kMostShare = 2;  // one half

}  // namespace

void FieldPainter::Paint(const DrawList& pictures) {
    SDL_Surface* field = surface_.get();
    const SDL_Rect whole{0, 0, field->w, field->h};
    bool all = !painted_ || catalogueLoads_ != catalogue_.Loads();
    // Should a picture fail to draw, the field is unknown and the next list paints it all.
    painted_ = false;

    boxes_.resize(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) boxes_[i] = BoxOf(pictures[i]);

    // A pixel that no changed command touches, before or now, is covered by the same
    // commands in the same order as before, over the same black: it keeps its colour.
    dirty_.clear();
    long area = 0;
    const size_t count = std::max(pictures.size(), shown_.size());
    for (size_t i = 0; i < count && !all; ++i) {
        const bool before = i < shown_.size(), now = i < pictures.size();
        if (before && now && SameDrawing(shown_[i], pictures[i])) continue;
        for (const SDL_Rect* box :
             {before ? &shownBoxes_[i] : nullptr, now ? &boxes_[i] : nullptr}) {
            SDL_Rect on;
            if (!box || !SDL_IntersectRect(box, &whole, &on)) continue;
            dirty_.push_back(on);
            area += Area(on);
        }
        all = area * kMostShare > Area(whole) || dirty_.size() > kMostPlaces;
    }
    // Places that overlap (a picture's old and new place, mostly) are painted as one where
    // that paints no more pixels than the two apart.
    for (size_t i = 0; i < dirty_.size() && !all;) {
        bool merged = false;
        for (size_t j = i + 1; j < dirty_.size(); ++j) {
            SDL_Rect both;
            SDL_UnionRect(&dirty_[i], &dirty_[j], &both);
            if (Area(both) > Area(dirty_[i]) + Area(dirty_[j])) continue;
            dirty_[i] = both;
            dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
            break;
        }
        // A grown place may now take in one before it.
        i = merged ? 0 : i + 1;
    }

    if (all) {
        PaintAll(pictures);
        Touch(whole);
    } else {
        for (const SDL_Rect& r : dirty_) {
            PaintWithin(pictures, r);
            Touch(r);
        }
    }
    shown_.assign(pictures.begin(), pictures.end());
    shownBoxes_.swap(boxes_);
    catalogueLoads_ = catalogue_.Loads();
    painted_ = true;
}

void FieldPainter::PaintAll(const DrawList& pictures) {
    SDL_Surface* field = surface_.get();
    if (NeedsBlack(pictures, field)) SDL_FillRect(field, nullptr, 0);
    for (const DrawCommand& c : pictures) DrawOne(field, catalogue_, c);
}

void FieldPainter::PaintWithin(const DrawList& pictures, const SDL_Rect& within) {
    SDL_Surface* field = surface_.get();
    SDL_SetClipRect(field, &within);
    try {
        if (NeedsBlack(pictures, field)) SDL_FillRect(field, &within, 0);
        for (size_t i = 0; i < pictures.size(); ++i)
            if (SDL_HasIntersection(&boxes_[i], &within)) DrawOne(field, catalogue_, pictures[i]);
    } catch (...) {
        SDL_SetClipRect(field, nullptr);
        throw;
    }
    SDL_SetClipRect(field, nullptr);
}

SDL_Rect FieldPainter::TakeChanged() {
    const SDL_Rect r = changed_;
    changed_ = {0, 0, 0, 0};
    return r;
}

void FieldPainter::Touch(const SDL_Rect& r) {
    if (SDL_RectEmpty(&changed_))
        changed_ = r;
    else
        SDL_UnionRect(&changed_, &r, &changed_);
}

}  // namespace pekorin
