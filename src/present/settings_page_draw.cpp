/*
 * Lays out and paints a page of labelled rows, and tells which row a point falls on. Painting and
 * hit testing take their rectangles from the same row functions, so what is clicked matches what
 * is seen. The painter works from the back forwards: frame, paper, title and hints, then each
 * row's background, label, arrows and value, and last the message and footer. It keeps nothing
 * between calls; text whose font is missing is left out while the rest is still drawn.
 */
#include "present/settings_page_draw.h"

#include <SDL_ttf.h>

#include "game/game.h"
#include "present/blend.h"
#include "present/fonts.h"
#include "present/render_window.h"
#include "present/sdl_owned.h"

namespace pekorin {

namespace {

// The how-to-play page's paper and ink, so that the two pages look alike.
constexpr uint32_t kPaper = 0xFFF8E8;
constexpr uint32_t kPageFrame = 0x8A6A3A;
constexpr uint32_t kChosenRow = 0xF4DDB0;
constexpr uint32_t kRule = 0xE0D0B0;
constexpr SDL_Color kInk{0x20, 0x20, 0x20, 255};
constexpr SDL_Color kHeadingColour{0x6A, 0x3A, 0x0A, 255};
constexpr SDL_Color kWarning{0xB0, 0x20, 0x10, 255};
constexpr SDL_Color kPrompt{0x10, 0x50, 0xB0, 255};

constexpr int kMargin = 24;
constexpr int kFirstRowY = 92;
constexpr int kRowHeight = 26;
constexpr int kValueX = 470;
constexpr int kArrowWidth = 22;
constexpr int kRowRight = kClientWidth - kMargin;

int Width(TTF_Font* font, const std::string& text) {
    int w = 0;
    int h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Centred on centreY by the height of the rendered text, so different font sizes line up on one
// row.
void Write(SDL_Surface* dst, TTF_Font* font, const std::string& text, int x, int centreY,
           SDL_Color colour) {
    if (!font || text.empty()) return;
    const SurfacePtr t(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
    if (!t) return;
    SDL_Rect at{x, centreY - t->h / 2, t->w, t->h};
    BlendSurface(t.get(), dst, &at);
}

// A small solid triangle pointing left or right, so that it needs no glyph of the font.
void Arrow(SDL_Surface* dst, SDL_Rect box, bool right, uint32_t rgb) {
    const int cx = box.x + box.w / 2;
    const int cy = box.y + box.h / 2;
    // Six columns, from 13 pixels tall at the base down to 3 at the tip; a left arrow runs the
    // same steps mirrored.
    for (int i = 0; i < 6; ++i) {
        const int x = right ? cx - 3 + i : cx + 3 - i;
        Fill(dst, {x, cy - (6 - i), 1, 2 * (6 - i) + 1}, rgb);
    }
}

// The right and bottom edges are outside, so touching rows never both claim a point: y 118 is row
// 1, not row 0, which covers 92 to 117.
bool Inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

SDL_Rect SettingsRowBox(int row) {
    return {kMargin, kFirstRowY + row * kRowHeight, kRowRight - kMargin, kRowHeight};
}

// Ends 4 pixels before the value column: x 444 to 465, with values starting at 470.
SDL_Rect SettingsLessBox(int row) {
    const SDL_Rect r = SettingsRowBox(row);
    return {kValueX - kArrowWidth - 4, r.y, kArrowWidth, r.h};
}

SDL_Rect SettingsMoreBox(int row) {
    const SDL_Rect r = SettingsRowBox(row);
    return {kRowRight - kArrowWidth - 4, r.y, kArrowWidth, r.h};
}

int SettingsRowAt(int x, int y, int rowCount) {
    for (int row = 0; row < rowCount; ++row)
        if (Inside(SettingsRowBox(row), x, y)) return row;
    return -1;
}

void PaintSettingsPage(SDL_Surface* page, const SettingsView& view) {
    Fill(page, {0, 0, kClientWidth, kClientHeight}, kPageFrame);
    Fill(page, {4, 4, kClientWidth - 8, kClientHeight - 8}, kPaper);
    if (TTF_Font* title = ControlFont(26, true, false))
        Write(page, title, view.title, kMargin, 30, kHeadingColour);
    TTF_Font* small = ControlFont(12, false, false);
    // Hints are centred at 60, 75 and so on, while the rows stay fixed at 92, so a third hint
    // would run into the first row.
    int hintY = 60;
    for (const std::string& hint : view.hints) {
        Write(page, small, hint, kMargin, hintY, kInk);
        hintY += 15;
    }
    TTF_Font* font = ControlFont(14, false, false);
    for (int row = 0; row < static_cast<int>(view.rows.size()); ++row) {
        const SettingsRow& r = view.rows[static_cast<size_t>(row)];
        const SDL_Rect box = SettingsRowBox(row);
        const int centreY = box.y + box.h / 2;
        if (row == view.selected)
            Fill(page, box, kChosenRow);
        else
            Fill(page, {box.x, box.y + box.h - 1, box.w, 1}, kRule);
        Write(page, font, r.label, box.x + 8, centreY, kInk);
        // While a key is awaited the chosen row loses its arrows, and its value takes the prompt
        // colour.
        const bool prompt = row == view.selected && view.waitingForKey;
        if (r.adjustable && !prompt) {
            Arrow(page, SettingsLessBox(row), false, 0x6A3A0A);
            Arrow(page, SettingsMoreBox(row), true, 0x6A3A0A);
        }
        const int valueLeft = kValueX;
        const int valueRight = SettingsMoreBox(row).x;
        const int w = Width(font, r.value);
        // An adjustable value is centred between the arrows, and one too wide for the gap spreads
        // over both; other values start at the column's left edge.
        const int x = r.adjustable ? valueLeft + (valueRight - valueLeft - w) / 2 : valueLeft;
        Write(page, font, r.value, x, centreY, prompt ? kPrompt : kInk);
    }
    // The row after the last gives the first free y: with 5 rows, 92 + 5 * 26 = 222.
    const int bottom = SettingsRowBox(static_cast<int>(view.rows.size())).y;
    Write(page, font, view.message, kMargin + 8, bottom + 16, kWarning);
    Write(page, small, view.footer, kMargin + 8, bottom + 40, kInk);
}

}  // namespace pekorin
