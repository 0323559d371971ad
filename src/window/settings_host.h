// The settings page in the live window: it takes the keyboard's, the pads' and the mouse's
// events while it is open, applies each change through the chrome (which keeps it in
// settings.ini) and gives the overlay what to draw.
#pragma once

#include <SDL.h>

#include <optional>

#include "base/language.h"
#include "window/settings_page.h"

namespace pekorin {

class PadReader;
class WindowChrome;
class WindowOverlay;

class SettingsHost {
  public:
    SettingsHost(WindowChrome& chrome, WindowOverlay& overlay, PadReader& pads, Language running);

    bool IsOpen() const { return page_.has_value(); }
    // Opens the page on the settings as they are, and pauses the game.
    void Open();
    // A key or pad event while the page is open; true when it was the page's. Keys the page
    // does not use go on to the window's own (F11, F12, M ...); while it waits for a key,
    // every key is the page's.
    bool HandleKeyOrPad(const SDL_Event& event);
    // A mouse event in client-area pixels while the page is open.
    void HandleMouse(const SDL_Event& event);
    // Brings the page up to date with the settings and the pads plugged in.
    void Refresh();

  private:
    void Act(SettingsPage::Action action);
    void Took(SettingsPage::Outcome outcome);
    void Close();

    WindowChrome& chrome_;
    WindowOverlay& overlay_;
    PadReader& pads_;
    Language running_;
    std::optional<SettingsPage> page_;
    StickLatch stick_;
};

}  // namespace pekorin
