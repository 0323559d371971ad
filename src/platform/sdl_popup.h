// The context menu PopupMenu1 of the window: a separator and the game's one item, then the
// window's own items that open the how-to-play page, the settings page and the replays page, drawn
// over the client area at the pointer.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "game/controls.h"

namespace pekorin {

class PopupMenu {
  public:
    static constexpr int kWidth = 170;
    static constexpr int kBorder = 3;
    static constexpr int kSeparatorHeight = 8;
    static constexpr int kItemHeight = 22;
    static constexpr int kHeight = 2 * kBorder + kSeparatorHeight + 4 * kItemHeight;

    enum class Hit { Outside, Frame, Separator, Item, HelpItem, SettingsItem, ReplaysItem };

    // Opens with its top-left corner at the pointer, moved back inside the client area
    // where it would stick out.
    void Open(int x, int y, int clientWidth, int clientHeight);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }

    SDL_Rect Box() const { return {x_, y_, kWidth, kHeight}; }
    SDL_Rect SeparatorRow() const;
    SDL_Rect ItemRow() const;
    SDL_Rect HelpRow() const;
    SDL_Rect SettingsRow() const;
    SDL_Rect ReplaysRow() const;
    Hit HitTest(int x, int y) const;

    // Remembers the pointer, for the highlight of the item under it.
    void Hover(int x, int y) { hover_ = HitTest(x, y); }
    // The caption of the how-to-play item, with F1 beside it.
    void SetHelpCaption(std::string caption) { helpCaption_ = std::move(caption); }
    // The caption of the settings item, with F2 beside it.
    void SetSettingsCaption(std::string caption) { settingsCaption_ = std::move(caption); }
    // The caption of the replays page's item, with F9 beside it.
    void SetReplaysCaption(std::string caption) { replaysCaption_ = std::move(caption); }

    // Draws the open menu onto the client-area surface; font may be null (no text).
    void Draw(SDL_Surface* target, const MenuItem& separator, const MenuItem& item,
              TTF_Font* font) const;

  private:
    bool open_ = false;
    Hit hover_ = Hit::Outside;
    std::string helpCaption_ = "How to play";
    std::string settingsCaption_ = "Settings";
    std::string replaysCaption_ = "Replays";
    int x_ = 0;
    int y_ = 0;
};

}  // namespace pekorin
