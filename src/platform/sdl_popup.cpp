/*
 * Places, hit-tests and paints a small popup menu over the client area. Open fixes the corner, and
 * the row rectangles are all worked out from it, so HitTest and Draw agree on where each row lies.
 * Hover stores the hit row rather than the pointer, and Draw reads that to choose the highlight.
 * Nothing here acts on a hit or closes the menu; that is left to the caller.
 */
#include "platform/sdl_popup.h"

#include <algorithm>
#include <string>

#include "present/blend.h"
#include "present/render_window.h"
#include "present/sdl_owned.h"

namespace pekorin {

namespace {

constexpr uint32_t kMenuFace = 0xF0F0F0;
constexpr uint32_t kMenuFrame = 0x979797;
constexpr uint32_t kSeparatorLine = 0xBDBDBD;
constexpr uint32_t kHighlight = 0x91C9F7;
constexpr SDL_Color kText = {0, 0, 0, 255};
constexpr SDL_Color kGreyText = {0x6D, 0x6D, 0x6D, 255};
constexpr int kCheckColumn = 24;

// The right and bottom edges are outside, so rows that touch share no pixel: a row at y 14 of
// height 22 takes 14 to 35, and 36 belongs to the next.
bool Inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

void DrawText(SDL_Surface* target, TTF_Font* font, const std::string& text, int x, int centreY,
              SDL_Color colour, bool alignRight) {
    if (!font || text.empty()) return;
    const SurfacePtr t(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
    if (!t) return;
    // With alignRight, x is where the text ends, so shortcuts of different widths line up at the
    // right.
    SDL_Rect at{alignRight ? x - t->w : x, centreY - t->h / 2, t->w, t->h};
    BlendSurface(t.get(), target, &at);
}

// A tick drawn from small squares, so that it needs no glyph of the font.
void DrawCheck(SDL_Surface* target, int x, int centreY, uint32_t rgb) {
    // The short stroke falls from x to x + 3 and the long one rises from x + 4 to x + 9; with
    // squares of 2 the tick is 11 pixels wide and fits the check column.
    const int down[] = {0, 1, 2, 3};
    for (int i : down) Fill(target, {x + i, centreY - 1 + i, 2, 2}, rgb);
    for (int i = 0; i < 6; ++i) Fill(target, {x + 4 + i, centreY + 1 - i, 2, 2}, rgb);
}

}  // namespace

void PopupMenu::Open(int x, int y, int clientWidth, int clientHeight) {
    // The outer max wins when the client area is smaller than the menu, keeping the top-left
    // corner visible. In a width of 640, a click at 600 opens at 470.
    x_ = std::max(0, std::min(x, clientWidth - kWidth));
    y_ = std::max(0, std::min(y, clientHeight - kHeight));
    open_ = true;
    // Otherwise a reopened menu would show the last highlight until the next Hover.
    hover_ = Hit::Outside;
}

SDL_Rect PopupMenu::SeparatorRow() const {
    return {x_ + kBorder, y_ + kBorder, kWidth - 2 * kBorder, kSeparatorHeight};
}

SDL_Rect PopupMenu::ItemRow() const {
    return {x_ + kBorder, y_ + kBorder + kSeparatorHeight, kWidth - 2 * kBorder, kItemHeight};
}

SDL_Rect PopupMenu::HelpRow() const {
    // Each row is stacked on the one before, so moving ItemRow moves them all. A further row also
    // needs kHeight to count it.
    SDL_Rect row = ItemRow();
    row.y += kItemHeight;
    return row;
}

SDL_Rect PopupMenu::SettingsRow() const {
    SDL_Rect row = HelpRow();
    row.y += kItemHeight;
    return row;
}

SDL_Rect PopupMenu::ReplaysRow() const {
    SDL_Rect row = SettingsRow();
    row.y += kItemHeight;
    return row;
}

PopupMenu::Hit PopupMenu::HitTest(int x, int y) const {
    if (!open_ || !Inside(Box(), x, y)) return Hit::Outside;
    // A greyed item still gives Hit::Item, since its enabled state is known only to Draw.
    if (Inside(ItemRow(), x, y)) return Hit::Item;
    if (Inside(HelpRow(), x, y)) return Hit::HelpItem;
    if (Inside(SettingsRow(), x, y)) return Hit::SettingsItem;
    if (Inside(ReplaysRow(), x, y)) return Hit::ReplaysItem;
    if (Inside(SeparatorRow(), x, y)) return Hit::Separator;
    return Hit::Frame;
}

void PopupMenu::Draw(SDL_Surface* target, const MenuItem& separator, const MenuItem& item,
                     TTF_Font* font) const {
    if (!open_ || !target) return;
    const SDL_Rect box = Box();
    Fill(target, box, kMenuFrame);
    // Inset by 1, this leaves a one-pixel outline of the frame colour.
    Fill(target, {box.x + 1, box.y + 1, box.w - 2, box.h - 2}, kMenuFace);

    // Without the line the row keeps its height, so the items below stay put.
    if (separator.separator) {
        const SDL_Rect row = SeparatorRow();
        Fill(target, {row.x + kCheckColumn, row.y + row.h / 2, row.w - kCheckColumn - 2, 1},
             kSeparatorLine);
    }

    const SDL_Rect row = ItemRow();
    // The highlight goes down before the tick and text, which it would otherwise cover.
    if (hover_ == Hit::Item && item.enabled) Fill(target, row, kHighlight);
    const SDL_Color colour = item.enabled ? kText : kGreyText;
    // The same two colours as kText and kGreyText, packed for Fill; change them together.
    const uint32_t tick = item.enabled ? 0x000000 : 0x6D6D6D;
    const int centreY = row.y + row.h / 2;
    if (item.checked) DrawCheck(target, row.x + 7, centreY, tick);
    DrawText(target, font, item.caption, row.x + kCheckColumn + 4, centreY, colour, false);
    DrawText(target, font, item.shortcut, row.x + row.w - 10, centreY, colour, true);

    const SDL_Rect help = HelpRow();
    if (hover_ == Hit::HelpItem) Fill(target, help, kHighlight);
    const int helpY = help.y + help.h / 2;
    DrawText(target, font, helpCaption_, help.x + kCheckColumn + 4, helpY, kText, false);
    DrawText(target, font, "F1", help.x + help.w - 10, helpY, kText, true);

    const SDL_Rect settings = SettingsRow();
    if (hover_ == Hit::SettingsItem) Fill(target, settings, kHighlight);
    const int settingsY = settings.y + settings.h / 2;
    DrawText(target, font, settingsCaption_, settings.x + kCheckColumn + 4, settingsY, kText,
             false);
    DrawText(target, font, "F2", settings.x + settings.w - 10, settingsY, kText, true);
    const SDL_Rect replays = ReplaysRow();
    if (hover_ == Hit::ReplaysItem) Fill(target, replays, kHighlight);
    const int replaysY = replays.y + replays.h / 2;
    DrawText(target, font, replaysCaption_, replays.x + kCheckColumn + 4, replaysY, kText, false);
    DrawText(target, font, "F9", replays.x + replays.w - 10, replaysY, kText, true);
}

}  // namespace pekorin
