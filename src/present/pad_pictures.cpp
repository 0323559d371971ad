#include "present/pad_pictures.h"

#include <algorithm>
#include <cmath>

namespace pekorin {

namespace {

void Plot(SDL_Surface* s, int x, int y, uint32_t ink) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    row[x] = ink | (s->format->Amask ? s->format->Amask : 0);
}

// A disc of radius r, or a ring of it `thickness` wide, centred on (cx, cy) in half pixels
// so that even sizes centre too.
void Disc(SDL_Surface* s, double cx, double cy, double r, uint32_t ink, double thickness = 0) {
    for (int y = static_cast<int>(std::floor(cy - r)); y <= static_cast<int>(std::ceil(cy + r));
         ++y) {
        for (int x = static_cast<int>(std::floor(cx - r)); x <= static_cast<int>(std::ceil(cx + r));
             ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d > r) continue;
            if (thickness > 0 && d < r - thickness) continue;
            Plot(s, x, y, ink);
        }
    }
}

// A rectangle with rounded ends, filled or as an outline.
void Pill(SDL_Surface* s, SDL_Rect r, uint32_t ink, bool filled) {
    const double radius = std::min(r.w, r.h) / 2.0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double nx = std::clamp(px, r.x + radius, r.x + r.w - radius);
            const double ny = std::clamp(py, r.y + radius, r.y + r.h - radius);
            const double d = std::hypot(px - nx, py - ny);
            if (d > radius) continue;
            if (!filled && d < radius - 1.2) continue;
            Plot(s, x, y, ink);
        }
    }
}

}  // namespace

void DrawPadPicture(SDL_Surface* surface, PadPicture picture, SDL_Rect box, uint32_t ink) {
    if (!surface || SDL_LockSurface(surface) != 0) return;
    const double size = std::min(box.w, box.h);
    const double cx = box.x + box.w / 2.0;
    const double cy = box.y + box.h / 2.0;
    switch (picture) {
        case PadPicture::South:
        case PadPicture::East:
        case PadPicture::West:
        case PadPicture::North: {
            // The four face buttons as a diamond: the one meant solid, the others rings.
            const double r = size * 0.19;
            const double d = size / 2.0 - r;
            struct Dot {
                PadPicture which;
                double x, y;
            };
            const Dot dots[] = {{PadPicture::South, cx, cy + d},
                                {PadPicture::East, cx + d, cy},
                                {PadPicture::West, cx - d, cy},
                                {PadPicture::North, cx, cy - d}};
            for (const Dot& dot : dots)
                Disc(surface, dot.x, dot.y, r, ink, dot.which == picture ? 0 : 1.2);
            break;
        }
        case PadPicture::Stick:
            // The stick's well as a ring and its knob in the middle.
            Disc(surface, cx, cy, size / 2.0, ink, 1.2);
            Disc(surface, cx, cy, size * 0.22, ink);
            break;
        case PadPicture::Start: {
            // A small button with a triangle beside it pointing onwards.
            const int h = static_cast<int>(size * 0.36);
            const int w = static_cast<int>(size * 0.5);
            Pill(surface, {box.x, static_cast<int>(cy) - h / 2, w, h}, ink, true);
            const int tx = box.x + w + static_cast<int>(size * 0.12);
            const int half = static_cast<int>(size * 0.22);
            for (int i = 0; i <= half; ++i)
                for (int y = static_cast<int>(cy) - half + i; y <= static_cast<int>(cy) + half - i;
                     ++y)
                    Plot(surface, tx + i, y, ink);
            break;
        }
        case PadPicture::Shoulders: {
            // The pad's outline with its two shoulder buttons on top, filled.
            const int h = static_cast<int>(size * 0.24);
            const int w = static_cast<int>(size * 0.36);
            Pill(surface, {box.x, box.y, w, h}, ink, true);
            Pill(surface, {box.x + box.w - w, box.y, w, h}, ink, true);
            Pill(surface, {box.x, box.y + h + 2, box.w, box.h - h - 2}, ink, false);
            break;
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace pekorin
