#include "present/render_window.h"

#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

#include "game/form.h"
#include "present/control_geometry.h"
#include "present/fonts.h"
#include "present/sdl_owned.h"

namespace pekorin {

namespace {

constexpr uint32_t kButtonBorder = 0xADADAD;
constexpr uint32_t kGrayText = 0xA0A0A0;
constexpr uint32_t kGrooveBorder = 0xD6D6D6;
constexpr uint32_t kGrooveFill = 0xE7EAEA;
constexpr uint32_t kThumbFill = 0x007AD9;
constexpr uint32_t kTickColour = 0x808080;

// A missing font cannot be drawn around; the whole picture fails instead of lying.
class FontMissing : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void Frame(SDL_Surface* dst, SDL_Rect r, uint32_t rgb) {
    Fill(dst, {r.x, r.y, r.w, 1}, rgb);
    Fill(dst, {r.x, r.y + r.h - 1, r.w, 1}, rgb);
    Fill(dst, {r.x, r.y, 1, r.h}, rgb);
    Fill(dst, {r.x + r.w - 1, r.y, 1, r.h}, rgb);
}

TTF_Font* FontOf(const Control& c) {
    TTF_Font* font = ControlFont(c.fontHeight, c.bold, c.italic);
    if (!font) throw FontMissing(ControlFontPath() + ": " + SDL_GetError());
    return font;
}

// The rectangle an auto-sized label takes: its text's extent, from its top-left corner.
SDL_Rect FittedBox(const Control& c) {
    SDL_Rect box{c.left, c.top, 0, 0};
    if (!c.caption.empty()) TTF_SizeUTF8(FontOf(c), c.caption.c_str(), &box.w, &box.h);
    return box;
}

// Draws the caption inside box, cut off at its edges; centred or from the top left.
void DrawCaption(SDL_Surface* dst, const Control& c, SDL_Rect box, uint32_t rgb, bool centred) {
    if (c.caption.empty()) return;
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255};
    const SurfacePtr text(TTF_RenderUTF8_Blended(FontOf(c), c.caption.c_str(), colour));
    if (!text) return;
    SDL_Rect at{box.x, box.y, 0, 0};
    if (centred) {
        at.x += (box.w - text->w) / 2;
        at.y += (box.h - text->h) / 2;
    }
    SDL_SetClipRect(dst, &box);
    SDL_BlitSurface(text.get(), nullptr, dst, &at);
    SDL_SetClipRect(dst, nullptr);
}

void DrawLabel(SDL_Surface* dst, const Control& c) {
    const SDL_Rect box = c.autoSize ? FittedBox(c) : SDL_Rect{c.left, c.top, c.width, c.height};
    Fill(dst, box, c.color);
    DrawCaption(dst, c, box, c.textColor, false);
}

void DrawButton(SDL_Surface* dst, const Control& c) {
    const SDL_Rect box{c.left, c.top, c.width, c.height};
    Fill(dst, box, c.color);
    Frame(dst, box, kButtonBorder);
    DrawCaption(dst, c, box, c.enabled ? c.textColor : kGrayText, true);
}

void DrawTrackBar(SDL_Surface* dst, const Control& c) {
    Fill(dst, {c.left, c.top, c.width, c.height}, c.color);
    const SDL_Rect groove{c.left + kTrackInset, c.top + kTrackGrooveTop, c.width - 2 * kTrackInset,
                          kTrackGrooveHeight};
    Fill(dst, groove, kGrooveFill);
    Frame(dst, groove, kGrooveBorder);
    for (int v = c.min; v <= c.max; ++v)
        Fill(dst, {TrackBarValueX(c, v), c.top + kTrackTickTop, 1, kTrackTickHeight}, kTickColour);
    const int thumbX = TrackBarValueX(c, c.position) - kTrackThumbWidth / 2;
    Fill(dst, {thumbX, c.top + kTrackThumbTop, kTrackThumbWidth, kTrackThumbHeight}, kThumbFill);
}

void DrawSurface(SDL_Surface* dst, const Control& c, SDL_Surface* field) {
    if (!field) return;
    SDL_Rect at{c.left, c.top, 0, 0};
    SDL_BlitSurface(field, nullptr, dst, &at);
}

}  // namespace

SurfacePtr RenderClientArea(const TForm1& form, SDL_Surface* field) {
    SurfacePtr out = NewXrgbSurface(kClientWidth, kClientHeight);
    if (!out) return nullptr;
    SDL_Surface* dst = out.get();
    Fill(dst, {0, 0, kClientWidth, kClientHeight}, clWhite);
    try {
        for (const Control* c : form.AllControls()) {
            if (!c->visible) continue;
            switch (c->kind) {
                case ControlKind::Label:
                case ControlKind::StaticText:
                    DrawLabel(dst, *c);
                    break;
                case ControlKind::FlatButton:
                    DrawButton(dst, *c);
                    break;
                case ControlKind::TrackBar:
                    DrawTrackBar(dst, *c);
                    break;
                case ControlKind::Surface:
                    DrawSurface(dst, *c, field);
                    break;
            }
        }
    } catch (const FontMissing& e) {
        SDL_SetError("%s", e.what());
        return nullptr;
    }
    return out;
}

int ShownWidth(const Control& control) {
    if (!control.autoSize) return control.width;
    if (control.caption.empty()) return 0;
    TTF_Font* font = ControlFont(control.fontHeight, control.bold, control.italic);
    int width = 0;
    if (!font || TTF_SizeUTF8(font, control.caption.c_str(), &width, nullptr) != 0)
        return control.width;
    return width;
}

void Fill(SDL_Surface* dst, SDL_Rect r, uint32_t rgb) {
    SDL_FillRect(dst, &r,
                 SDL_MapRGB(dst->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

}  // namespace pekorin
