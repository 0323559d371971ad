// The settings page's logic, apart from SDL's events and the drawing: which item is chosen,
// what a change does to the settings, the keys a player may choose, and the rows the page
// shows. The window applies the settings it gives and keeps them in settings.ini.
#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "base/language.h"
#include "platform/settings.h"
#include "present/settings_page_draw.h"

namespace pekorin {

enum class SettingsEntry {
    MusicVolume,
    EffectVolume,
    Mute,
    Fullscreen,
    IntegerScale,
    Language,
    WalkUp,
    WalkDown,
    WalkLeft,
    WalkRight,
    HerdUp,
    HerdDown,
    HerdLeft,
    HerdRight,
    Pad1,
    Pad2,
    Defaults,
    Close,
    Count
};
inline constexpr int kSettingsEntries = static_cast<int>(SettingsEntry::Count);

class SettingsPage {
  public:
    enum class Action {
        Up,      // the item above (from the first, the last)
        Down,    // the item below
        Less,    // the value before: quieter, off, the pad before
        More,    // the value after
        Choose,  // sets a key, switches a flag, goes back to defaults, closes
        Clear,   // a key back to none (player 2: the arrow only)
        Back,    // stops waiting for a key, else closes
    };
    struct Outcome {
        bool changed = false;  // Settings() differs: apply and keep them
        bool close = false;
    };

    // The settings as they are now, and the language the game speaks in this run (what
    // the page shows while none is chosen, and what a language chosen now differs from).
    SettingsPage(const WindowSettings& settings, Language running);

    Outcome Take(Action action);
    // A key pressed while the page waits for one, by SDL's name.
    Outcome TakeKey(const std::string& sdlKeyName);
    // Chooses a row (the mouse over it).
    void Select(int row);
    // The settings changed elsewhere meanwhile (a window key): the page shows them.
    void Refresh(const WindowSettings& settings) { settings_ = settings; }

    const WindowSettings& Settings() const { return settings_; }
    SettingsEntry Selected() const { return static_cast<SettingsEntry>(selected_); }
    bool WaitingForKey() const { return waiting_; }

    // `padName` gives the name of the pad plugged in at a position (from 1), empty when
    // there is none there.
    SettingsView View(Language language,
                      const std::function<std::string(int position)>& padName) const;

  private:
    enum class Refusal { None, Taken, Windows, OfPlay };

    Outcome Change(int step);
    // The key that a row sets, or null for another row.
    std::string* KeyOf(SettingsEntry entry);
    std::string KeyText(SettingsEntry entry, Language language) const;

    WindowSettings settings_;
    Language running_;
    int selected_ = 0;
    bool waiting_ = false;
    Refusal refusal_ = Refusal::None;
    std::string refusedKey_;
    SettingsEntry refusedFor_ = SettingsEntry::Close;  // Taken: the row that has the key
};

// What an event of the keyboard or a pad does on the page, when anything. `stick` keeps which
// way each pad's stick was pushed, so that a push acts once and not while it is held.
struct StickLatch {
    std::array<int, 2> way{};  // x, y: -1, 0 or 1, of the last stick that moved
};
std::optional<SettingsPage::Action> SettingsActionOf(const SDL_Event& event, StickLatch& stick);
// Which way a stick's axis (0: x, 1: y) was just pushed: -1 or 1 once when it goes past the
// push, 0 while it stays there, comes back or is another axis.
int StickPushed(StickLatch& stick, int axis, int value);

}  // namespace pekorin
