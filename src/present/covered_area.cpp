/*
 * Keeps a copy of the client area with the cover blended in, redoing just the rectangle where
 * either one changed.
 */
#include "present/covered_area.h"

#include "game/game.h"
#include "present/blend.h"

namespace pekorin {

namespace {

constexpr SDL_Rect kWhole{0, 0, kClientWidth, kClientHeight};

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (SDL_RectEmpty(&a)) return b;
    if (SDL_RectEmpty(&b)) return a;
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

}  // namespace

CoveredClientArea::CoveredClientArea() : surface_(NewXrgbSurface(kClientWidth, kClientHeight)) {}

SDL_Rect CoveredClientArea::Update(SDL_Surface* client, const SDL_Rect& clientChanged,
                                   const CoverChange& cover) {
    if (!surface_ || !client) return {0, 0, 0, 0};
    // The client's pixels overwrite the old blend here, so a cover that has gone must still report
    // its former place in `changed`.
    SDL_Rect redo = whole_ ? Union(clientChanged, cover.changed) : kWhole;
    if (!SDL_IntersectRect(&redo, &kWhole, &redo)) return {0, 0, 0, 0};
    // SDL_BlitSurface writes the clipped rectangle into its last argument; the copy keeps `redo`
    // intact for the blend and the return.
    SDL_Rect to = redo;
    SDL_BlitSurface(client, &redo, surface_.get(), &to);
    // Blending a wholly transparent pixel leaves the one under it: only the cover's own area
    // is blended.
    SDL_Rect blended;
    if (cover.cover && SDL_IntersectRect(&redo, &cover.area, &blended)) {
        to = blended;
        BlendSurface(cover.cover, &blended, surface_.get(), &to);
    }
    whole_ = true;
    return redo;
}

}  // namespace pekorin
