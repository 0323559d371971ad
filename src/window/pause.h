// Why the game stands still: the player paused it (P, Esc, Pause), the window lost the input
// focus, or the how-to-play page or the settings page is open. While any holds no frame runs.
#pragma once

#include <SDL.h>

#include <optional>

namespace pekorin {

class PauseState {
  public:
    enum class Input {
        PauseKey,        // P or Pause
        Escape,          // also closes the page
        HelpKey,         // F1: opens or closes the page
        HelpItem,        // the context menu's item: opens the page
        SettingsKey,     // F2, and the context menu's item: opens the settings page
        SettingsClosed,  // the settings page was left (it takes its own keys)
        Click,           // a mouse press in the client area
        FocusLost,
        FocusGained,
    };

    // Takes one input; true when it was the pause's own and must reach the game no further.
    bool Take(Input input);

    bool Paused() const { return byPlayer_ || !focused_ || help_ || settings_; }
    bool HelpShown() const { return help_; }
    bool SettingsShown() const { return settings_; }
    // Why, for the indicator: a page covers the window by itself.
    bool ShowsIndicator() const { return Paused() && !help_ && !settings_; }
    bool ByFocus() const { return !focused_; }

  private:
    bool byPlayer_ = false;
    bool focused_ = true;
    bool help_ = false;
    bool settings_ = false;
};

// The pause's input among the window's events; nothing for any other. An Esc while the
// context menu is open closes the menu only.
std::optional<PauseState::Input> PauseInputOf(const SDL_Event& event, bool menuOpen);

}  // namespace pekorin
