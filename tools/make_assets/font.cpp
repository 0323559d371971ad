/*
 * Renders text through SDL_ttf into one mask per letter, so that callers can treat letters
 * separately. letterMasks splits the text, draws, thickens and tilts each letter on a small mask
 * of its own, then lays the letters out on full-size canvases and shifts them together until their
 * joint ink is centred. Lean and hop come from a generator seeded by the style, so the same style
 * and text give the same layout. Opened fonts are kept and shared between calls.
 */
#include "font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "present/fonts.h"

namespace art {
namespace {

// Opens each size once and keeps it in a static map. The map owns the font, so callers must not
// close the pointer they get.
TTF_Font* fontAt(int pointSize) {
    static std::map<int, std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>> fonts;
    // Runs once, on the first call, and so before any TTF_OpenFont, which needs the library
    // initialised. If it throws, the next call tries again.
    static const std::string path = [] {
        if (!TTF_WasInit() && TTF_Init() != 0)
            throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
        // The same face as the window's controls, found the same way.
        return pekorin::ControlFontPath();
    }();
    auto it = fonts.find(pointSize);
    if (it == fonts.end()) {
        TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
        if (!font) throw std::runtime_error("cannot open " + path + ": " + TTF_GetError());
        it = fonts
                 .emplace(pointSize,
                          std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>(font, TTF_CloseFont))
                 .first;
    }
    return it->second.get();
}

std::vector<std::string> splitCharacters(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length, so the text must be valid UTF-8: 0x41 is one byte,
        // 0xE3, which starts the kana, means three.
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(utf8.substr(i, len));
        i += len;
    }
    return out;
}

// The letter as the font draws it, one bit a pixel, sized to its advance and line height.
Mask renderLetter(TTF_Font* font, const std::string& letter) {
    const SDL_Color ink = {255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, letter.c_str(), ink);
    if (!surface) throw std::runtime_error(std::string("render: ") + TTF_GetError());
    Mask m(surface->w, surface->h);
    // Solid rendering yields one palette index per byte with 0 as the background, so the ink
    // colour has no effect on the mask. Rows are stepped by pitch, which can be larger than the
    // width.
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (pixels[y * surface->pitch + x] != 0) m.set(x, y);
    SDL_FreeSurface(surface);
    return m;
}

// Each stroke one pixel wider, the way a felt pen would draw it.
Mask thickenRight(const Mask& m) {
    Mask out(m.width + 1, m.height);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.get(x, y)) {
                out.set(x, y);
                out.set(x + 1, y);
            }
    return out;
}

// Turned about its centre by nearest-pixel lookup, so it stays two-coloured.
Mask rotated(const Mask& m, double degrees) {
    if (degrees == 0.0) return m;
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const double cx = m.width / 2.0, cy = m.height / 2.0;
    Mask out(m.width, m.height);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            // Goes backwards from each target pixel to the source pixel it came from; turning
            // source pixels forwards would leave holes. With y pointing down, positive degrees
            // turn the letter clockwise.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double sx = c * dx + s * dy + cx, sy = -s * dx + c * dy + cy;
            out.set(x, y, m.get(int(std::floor(sx)), int(std::floor(sy))));
        }
    return out;
}

}  // namespace

std::vector<Mask> letterMasks(const std::string& utf8, const LetteringStyle& style, int canvasW,
                              int canvasH, int centreX, int centreY) {
    TTF_Font* font = fontAt(style.pointSize);
    XorShift rng(style.seed);
    struct Placed {
        Mask glyph;
        int hop;
        int advance;
        int pad;
    };
    std::vector<Placed> placed;
    int lineWidth = 0, lineHeight = 0;
    for (const std::string& letter : splitCharacters(utf8)) {
        // Room around the letter so that thickening and leaning do not clip it.
        const int pad = style.boldness + 3;
        const Mask bare = renderLetter(font, letter);
        Mask glyph(bare.width + 2 * pad, bare.height + 2 * pad);
        for (int y = 0; y < bare.height; ++y)
            for (int x = 0; x < bare.width; ++x)
                if (bare.get(x, y)) glyph.set(x + pad, y + pad);
        // below(201) gives 0 to 200, so the lean spans -wobble to +wobble in hundredths: wobble 5
        // and a draw of 150 give 2.5 degrees. This number is drawn even when wobble is 0, whereas
        // the hop draws one just when bounce is set, so switching bounce on also changes the leans
        // of later letters.
        const double lean = style.wobble * (rng.below(201) - 100) / 100.0;
        const int hop = style.bounce ? rng.between(-style.bounce, style.bounce) : 0;
        if (style.boldness > 1) glyph = dilate(glyph, style.boldness - 1);
        if (style.boldness > 0) glyph = thickenRight(glyph);
        glyph = rotated(glyph, lean);
        // The advance uses the bare width, without padding or thickening, so bolder letters grow
        // into the gaps and don't push each other apart.
        lineWidth += bare.width + style.letterGap;
        lineHeight = std::max(lineHeight, glyph.height);
        placed.push_back({std::move(glyph), hop, bare.width, pad});
    }
    // Takes back the gap added after the last letter.
    lineWidth -= style.letterGap;

    std::vector<Mask> out;
    int x = centreX - lineWidth / 2;
    for (const Placed& p : placed) {
        Mask m(canvasW, canvasH);
        // A first placement, to be corrected below. Ink that falls off the canvas here is lost and
        // does not come back with the shift.
        const int top = centreY - lineHeight / 2 + p.hop;
        for (int j = 0; j < p.glyph.height; ++j)
            for (int i = 0; i < p.glyph.width; ++i)
                if (p.glyph.get(i, j)) m.set(x + i - p.pad, top + j);
        out.push_back(std::move(m));
        x += p.advance + style.letterGap;
    }
    // Centre on the ink rather than the font's line box, which has room for descenders.
    const Box ink = boundsOf(unionOf(out));
    // Text made of spaces has no ink to centre, so its empty masks are returned as they are.
    if (ink.right < 0) return out;
    // The box is inclusive, hence the + 1: ink from 10 to 19 has its middle at 15, and for centreX
    // = 20 moves by 5 to 15 to 24. The one shift serves all letters, which keeps their spacing and
    // hops.
    const int dx = centreX - (ink.left + ink.right + 1) / 2;
    const int dy = centreY - (ink.top + ink.bottom + 1) / 2;
    for (Mask& m : out) {
        Mask moved(m.width, m.height);
        for (int y = 0; y < m.height; ++y)
            for (int x2 = 0; x2 < m.width; ++x2)
                if (m.get(x2, y)) moved.set(x2 + dx, y + dy);
        m = std::move(moved);
    }
    return out;
}

// Needs at least one mask, since the first is taken unchecked and sets the size of the result.
Mask unionOf(const std::vector<Mask>& masks) {
    Mask out = masks.front();
    for (size_t i = 1; i < masks.size(); ++i) out = unite(out, masks[i]);
    return out;
}

Box boundsOf(const Mask& m) {
    // Starts inside out so that the first set pixel replaces all four sides. An empty mask keeps
    // right and bottom at -1, which letterMasks tests for.
    Box b = {m.width, m.height, -1, -1};
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.get(x, y)) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

}  // namespace art
