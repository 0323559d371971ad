// What the window lays over the game and how it stops it: the pause (P, Esc, Pause, the lost
// focus), the how-to-play page (F1, the context menu) and short notes, all drawn over the
// picture while the game itself neither sees nor records any of it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/language.h"
#include "present/cover.h"
#include "window/pad_notes.h"
#include "window/pause.h"

namespace pekorin {

class Catalogue;
class SdlPlatform;

class WindowOverlay {
  public:
    WindowOverlay(SdlPlatform& platform, const Catalogue& catalogue, Language language);

    // Takes the pause's and the page's events; true when the event must go no further.
    bool Handle(const SDL_Event& event, bool menuOpen);
    // Opens the page, as the context menu's item does.
    void OpenHelp();
    // The settings page: opened (F2 comes through Handle), left, and what it shows.
    void OpenSettings();
    void CloseSettings();
    bool SettingsShown() const { return pause_.SettingsShown(); }
    void ShowSettings(SettingsView view) { settings_ = std::move(view); }
    // Shows a note for a few seconds over the field, and writes it on standard error.
    void Note(const std::string& text);
    // The notes about the game pads, one after the other.
    void NotePads(const std::vector<PadNote>& notes, int padsConnected);
    // The line of a match's result; empty for none.
    void ShowResult(std::string line) { result_ = std::move(line); }
    // The replays page, shown over the game, which stands still while it is; none: closed.
    void ShowReplays(std::optional<ReplaysPageContent> page) { replays_ = std::move(page); }

    // Brings the platform up to date (pause, picture over the game); true when what lies
    // over the game changed, so that a window without frames must show it again.
    bool Update(uint64_t now);
    // Frames run: the game is not paused for any reason.
    bool GameRuns() const { return !pause_.Paused() && !replays_; }
    // Paused right now: the caller lets go of held buttons and pushes out the trace.
    bool JustPaused() { return std::exchange(justPaused_, false); }

    Language Speaks() const { return language_; }

  private:
    SdlPlatform& platform_;
    CoverPainter painter_;
    Language language_;
    PauseState pause_;
    std::string note_;
    bool padLegend_ = false;
    std::string result_;
    SettingsView settings_;
    std::optional<ReplaysPageContent> replays_;
    uint64_t noteShownAt_ = 0;  // 0: the note waits for its first Update
    CoverContent shown_;
    bool wasPaused_ = false;
    bool justPaused_ = false;
};

}  // namespace pekorin
