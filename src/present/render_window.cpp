/*
 * Paints a form's controls and its play field into an XRGB surface, either once into a new one or
 * again and again into one that is kept. Both ways first work out the box each control's pixels
 * can cover, then paint the controls in list order within the surface's clip rectangle, so later
 * ones lie over earlier ones. The kept picture compares controls and boxes with those of the last
 * update and repaints just the rectangles that differ, adding them to one changed area until it is
 * taken. A font that cannot be had is thrown from deep in the drawing and becomes an SDL error at
 * the two entry points.
 */
#include "present/render_window.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "game/form.h"
#include "present/blend.h"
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

// The border lies inside r: for x 5 and width 10 the upright edges are columns 5 and 14, so a
// framed control stays within its box.
void Frame(SDL_Surface* dst, SDL_Rect r, uint32_t rgb) {
    Fill(dst, {r.x, r.y, r.w, 1}, rgb);
    Fill(dst, {r.x, r.y + r.h - 1, r.w, 1}, rgb);
    Fill(dst, {r.x, r.y, 1, r.h}, rgb);
    Fill(dst, {r.x + r.w - 1, r.y, 1, r.h}, rgb);
}

// Never returns null; the throw ends the whole drawing and is caught in RenderClientArea or
// ClientAreaPainter::Update, which report its text through SDL_GetError.
TTF_Font* FontOf(const Control& c) {
    TTF_Font* font = ControlFont(c.fontHeight, c.bold, c.italic);
    if (!font) throw FontMissing(ControlFontPath() + ": " + SDL_GetError());
    return font;
}

// The rectangle an auto-sized label takes: its text's extent, from its top-left corner.
SDL_Rect FittedBox(const Control& c) {
    SDL_Rect box{c.left, c.top, 0, 0};
    // An empty caption needs no font and leaves a box of no size, which DrawControls then skips as
    // not meeting the clip.
    if (!c.caption.empty()) TTF_SizeUTF8(FontOf(c), c.caption.c_str(), &box.w, &box.h);
    return box;
}

// Rendering a caption costs far more than blitting it, and most captions stay the same for
// many frames: the rendered texts are kept, keyed by everything that shapes their pixels
// (the font by what picks it, its file, size and style, as a font may be closed and another
// opened in its place).
SDL_Surface* RenderedText(const Control& c, uint32_t rgb) {
    using Key = std::tuple<const std::string*, int, bool, bool, std::string, uint32_t>;
    // The map owns the surfaces. A caller may use the pointer it gets only until the next call,
    // which may empty the map.
    static std::map<Key, SurfacePtr> kept;
    constexpr size_t kMostKept = 256;
    Key key{&ControlFontPath(), c.fontHeight, c.bold, c.italic, c.caption, rgb};
    if (const auto it = kept.find(key); it != kept.end()) return it->second.get();
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255};
    SurfacePtr rendered(TTF_RenderUTF8_Blended(FontOf(c), c.caption.c_str(), colour));
    // A failed rendering is not kept, so the next draw tries it again.
    if (!rendered) return nullptr;
    // A full map is emptied whole rather than entry by entry; captions still in use are simply
    // rendered again. This must come before the new entry goes in, or the surface about to be
    // returned would be freed.
    if (kept.size() >= kMostKept) kept.clear();
    return kept.emplace(std::move(key), std::move(rendered)).first->second.get();
}

// Draws the caption inside box, cut off at its edges (and at the surface's own clip);
// centred or from the top left.
void DrawCaption(SDL_Surface* dst, const Control& c, SDL_Rect box, uint32_t rgb, bool centred) {
    if (c.caption.empty()) return;
    SDL_Surface* text = RenderedText(c, rgb);
    if (!text) return;
    SDL_Rect at{box.x, box.y, 0, 0};
    if (centred) {
        // Text wider than the box starts left of it and loses the same on both sides: 50 pixels in
        // a box of 40 start at -5.
        at.x += (box.w - text->w) / 2;
        at.y += (box.h - text->h) / 2;
    }
    // The box narrows the clip already set and does not replace it. During a partial repaint, text
    // blended outside that clip would land on pixels that were not cleared first, and its soft
    // edges would grow heavier with each update.
    SDL_Rect outer;
    SDL_GetClipRect(dst, &outer);
    SDL_Rect inner;
    if (SDL_IntersectRect(&outer, &box, &inner)) {
        SDL_SetClipRect(dst, &inner);
        BlendSurface(text, dst, &at);
    }
    SDL_SetClipRect(dst, &outer);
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
    // One tick for each whole value, both ends included.
    for (int v = c.min; v <= c.max; ++v)
        Fill(dst, {TrackBarValueX(c, v), c.top + kTrackTickTop, 1, kTrackTickHeight}, kTickColour);
    // TrackBarValueX gives the centre of the thumb, so half its width is taken off. DrawnBox
    // repeats this sum and must change along with it.
    const int thumbX = TrackBarValueX(c, c.position) - kTrackThumbWidth / 2;
    Fill(dst, {thumbX, c.top + kTrackThumbTop, kTrackThumbWidth, kTrackThumbHeight}, kThumbFill);
}

// The field is drawn at its own size, whatever width and height the control has; DrawnBox takes
// the field's size for the same reason.
void DrawSurface(SDL_Surface* dst, const Control& c, SDL_Surface* field) {
    if (!field) return;
    SDL_Rect at{c.left, c.top, 0, 0};
    SDL_BlitSurface(field, nullptr, dst, &at);
}

// Every control drawn in order over the window's white, within the surface's clip rectangle;
// controls wholly outside it are skipped, which leaves the pixels the same.
void DrawControls(SDL_Surface* dst, const std::vector<const Control*>& controls,
                  const std::vector<SDL_Rect>& boxes, SDL_Surface* field) {
    SDL_Rect clip;
    SDL_GetClipRect(dst, &clip);
    // The play field is opaque: where it covers the whole clip rectangle, neither the white
    // nor the controls before it would show, and they are left out.
    size_t first = controls.size();
    // Searches from the top of the list down for the last field that covers the clip. With five
    // controls and such a field at index 2, the loop stops with first at 3, and the step back
    // below makes it 2; without one it ends at 0.
    while (first > 0) {
        const Control& c = *controls[first - 1];
        const SDL_Rect& box = boxes[first - 1];
        if (field && c.visible && c.kind == ControlKind::Surface && box.x <= clip.x &&
            box.y <= clip.y && box.x + box.w >= clip.x + clip.w && box.y + box.h >= clip.y + clip.h)
            break;
        --first;
    }
    if (first == 0)
        Fill(dst, clip, clWhite);
    else
        --first;
    for (size_t i = first; i < controls.size(); ++i) {
        const Control* c = controls[i];
        SDL_Rect common;
        // A box that is too small would leave parts of a control undrawn here, so DrawnBox has to
        // cover everything the drawing functions paint.
        if (!c->visible || !SDL_IntersectRect(&boxes[i], &clip, &common)) continue;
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
}

// The rectangle a control's pixels may cover.
SDL_Rect DrawnBox(const Control& c, SDL_Surface* field) {
    SDL_Rect box{c.left, c.top, c.width, c.height};
    switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::StaticText:
            if (c.autoSize) box = FittedBox(c);
            break;
        case ControlKind::FlatButton:
            break;
        // The thumb and the end ticks may reach beyond the control's own rectangle. The box is
        // widened to take them in, or a moved thumb could leave a trace behind.
        case ControlKind::TrackBar: {
            const int firstTick = TrackBarValueX(c, c.min);
            const SDL_Rect parts[] = {{TrackBarValueX(c, c.position) - kTrackThumbWidth / 2,
                                       c.top + kTrackThumbTop, kTrackThumbWidth, kTrackThumbHeight},
                                      {firstTick, c.top + kTrackTickTop,
                                       TrackBarValueX(c, c.max) - firstTick + 1, kTrackTickHeight}};
            for (const SDL_Rect& part : parts) SDL_UnionRect(&box, &part, &box);
            break;
        }
        case ControlKind::Surface:
            box =
                field ? SDL_Rect{c.left, c.top, field->w, field->h} : SDL_Rect{c.left, c.top, 0, 0};
            break;
    }
    return box;
}

std::vector<SDL_Rect> DrawnBoxes(const std::vector<const Control*>& controls, SDL_Surface* field) {
    std::vector<SDL_Rect> boxes;
    boxes.reserve(controls.size());
    for (const Control* c : controls) boxes.push_back(DrawnBox(*c, field));
    return boxes;
}

constexpr SDL_Rect kWholeClientArea{0, 0, kClientWidth, kClientHeight};

}  // namespace

// Starts from nothing on each call and keeps no picture between calls; only the rendered captions
// are shared with ClientAreaPainter. A null field leaves its place showing whatever is drawn
// beneath.
SurfacePtr RenderClientArea(const TForm1& form, SDL_Surface* field) {
    SurfacePtr out = NewXrgbSurface(kClientWidth, kClientHeight);
    if (!out) return nullptr;
    try {
        const std::vector<const Control*> controls = form.game.AllControls();
        DrawControls(out.get(), controls, DrawnBoxes(controls, field), field);
    } catch (const FontMissing& e) {
        SDL_SetError("%s", e.what());
        return nullptr;
    }
    return out;
}

// White until the first Update, which repaints everything because redrawAll_ starts out true.
ClientAreaPainter::ClientAreaPainter() : surface_(NewXrgbSurface(kClientWidth, kClientHeight)) {
    if (surface_) Fill(surface_.get(), kWholeClientArea, clWhite);
}

bool ClientAreaPainter::Update(const TForm1& form, SDL_Surface* field,
                               const SDL_Rect* fieldChanged) {
    if (!surface_) return false;
    SDL_Surface* dst = surface_.get();
    try {
        const std::vector<const Control*> controls = form.game.AllControls();
        std::vector<SDL_Rect> boxes = DrawnBoxes(controls, field);
        std::vector<SDL_Rect> dirty;
        // Old and new controls are compared by index, so this holds only while the count is the
        // same. Otherwise the loop is passed over and the whole area is repainted.
        const bool sameList = controls.size() == kept_.size() && !redrawAll_;
        for (size_t i = 0; sameList && i < controls.size(); ++i) {
            const Control& now = *controls[i];
            // An equal Surface control does not mean an equal picture, since the field's pixels
            // can change without it.
            if (now == kept_[i] && now.kind != ControlKind::Surface) continue;
            // The field where it stood: only what changed of its pixels is drawn again.
            if (now == kept_[i] && fieldChanged && now.visible &&
                SDL_RectEquals(&boxes[i], &keptBoxes_[i])) {
                const SDL_Rect moved{fieldChanged->x + now.left, fieldChanged->y + now.top,
                                     fieldChanged->w, fieldChanged->h};
                SDL_Rect on;
                if (SDL_IntersectRect(&moved, &boxes[i], &on)) dirty.push_back(on);
                continue;
            }
            // The old place is repainted to uncover what lay beneath, the new one to show the
            // control. One just hidden adds only its old box, one just shown only its new box.
            if (kept_[i].visible) dirty.push_back(keptBoxes_[i]);
            if (now.visible) dirty.push_back(boxes[i]);
        }
        if (!sameList) dirty.assign(1, kWholeClientArea);
        // Rectangles may overlap: each pass rebuilds its part from the white or the opaque field
        // upwards, so drawing a pixel twice gives the same result.
        for (const SDL_Rect& r : dirty) {
            SDL_Rect within;
            if (!SDL_IntersectRect(&r, &kWholeClientArea, &within)) continue;
            SDL_SetClipRect(dst, &within);
            DrawControls(dst, controls, boxes, field);
            Touch(within);
        }
        SDL_SetClipRect(dst, nullptr);
        // Stored only after all the drawing is done, so that the next comparison is with what the
        // surface really shows.
        kept_.clear();
        for (const Control* c : controls) kept_.push_back(*c);
        keptBoxes_ = std::move(boxes);
        redrawAll_ = false;
    } catch (const FontMissing& e) {
        SDL_SetClipRect(dst, nullptr);
        SDL_SetError("%s", e.what());
        // The exception may have come after some rectangles were painted, and then neither the
        // kept list nor the new one describes the surface.
        redrawAll_ = true;
        return false;
    }
    return true;
}

SDL_Rect ClientAreaPainter::TakeChanged() {
    const SDL_Rect r = changed_;
    changed_ = {0, 0, 0, 0};
    return r;
}

// Keeps one bounding rectangle, which can take in unchanged pixels: 10 by 10 squares at x 0 and x
// 90 in the same row become one area 100 wide.
void ClientAreaPainter::Touch(const SDL_Rect& r) {
    if (SDL_RectEmpty(&changed_))
        changed_ = r;
    else
        SDL_UnionRect(&changed_, &r, &changed_);
}

// Measures as FittedBox does, but falls back to the stored width instead of throwing, so it can be
// called outside the drawing code's try blocks.
int ShownWidth(const Control& control) {
    if (!control.autoSize) return control.width;
    if (control.caption.empty()) return 0;
    TTF_Font* font = ControlFont(control.fontHeight, control.bold, control.italic);
    int width = 0;
    if (!font || TTF_SizeUTF8(font, control.caption.c_str(), &width, nullptr) != 0)
        return control.width;
    return width;
}

// SDL_FillRect keeps to the surface's clip rectangle, which is what lets DrawControls repaint one
// part by running the same drawing code.
void Fill(SDL_Surface* dst, SDL_Rect r, uint32_t rgb) {
    SDL_FillRect(dst, &r,
                 SDL_MapRGB(dst->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

}  // namespace pekorin
