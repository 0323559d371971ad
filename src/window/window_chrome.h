// The window's own keys, which the game never sees: F11 and Alt+Enter for full screen, F12
// for a screenshot, M for mute, F5/F6 and F7/F8 for the music's and the effects' volume, F3
// for the frame statistics. Each but F3 answers with a short note. And keeping how the
// player left the window for next time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>

#include "base/language.h"
#include "platform/frame_stats.h"
#include "platform/settings.h"

namespace pekorin {

struct GameWindow;
class SdlPlatform;

class WindowChrome {
  public:
    // settingsPath empty: the settings are never written (a replay being watched, no home);
    // screenshotFolder empty: no screenshots.
    WindowChrome(GameWindow& window, SdlPlatform& platform, WindowSettings settings,
                 std::string settingsPath, std::string screenshotFolder, Language language);

    // True when the event was one of the window's own keys.
    bool Handle(const SDL_Event& event);
    // Writes changed settings once they have rested a moment (a drag sends many), or at
    // once with `now`.
    void KeepSettings(bool now);
    // Called as each frame starts: counts it, and refreshes the figures when shown.
    void FrameStarted();
    // The frames stop for a while (a pause); the figures leave that time out.
    void FramesStopped() { stats_.Stopped(); }
    const FrameStats& Stats() const { return stats_; }
    // What the last of the window's keys did, in the player's language, once; empty when
    // nothing was done since the last call.
    std::string TakeNote() { return std::exchange(note_, std::string()); }
    const WindowSettings& Settings() const { return settings_; }
    // Takes the settings chosen on the settings page: what differs is applied at once (the
    // language at the next start) and kept. The window's size and place stay the window's.
    void Apply(const WindowSettings& wanted);

  private:
    void SwitchFullscreen();
    void UseKeysAndPads();
    void NoteWindowPlace();
    void Screenshot();
    void Changed();

    GameWindow& window_;
    SdlPlatform& platform_;
    WindowSettings settings_;
    // The settings as they were when last kept (or at the start): only what changed since
    // is written, so that the file keeps what the player and other games put there.
    WindowSettings kept_;
    std::string settingsPath_;
    std::string screenshotFolder_;
    bool dirty_ = false;
    uint64_t changedAt_ = 0;
    uint64_t switchedAt_ = 0;  // 0 before the first switch
    FrameStats stats_;
    Language language_;
    std::string note_;
    bool statsShown_ = false;
    uint64_t statsShownAt_ = 0;
};

}  // namespace pekorin
