// The replays page of the live window: the replays kept in the player's replays folder
// (see runner/kept_replays.h), newest first, with their mode, score, date and length. The
// arrows choose one, Enter (or a click on the chosen row) watches it, Delete deletes it
// once Y confirms, Esc or F9 closes the page. The game stands still while it is open.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/language.h"
#include "present/cover.h"
#include "runner/kept_replays.h"

namespace pekorin {

class ReplaysPage {
  public:
    ReplaysPage(std::string folder, Language language)
        : folder_(std::move(folder)), language_(language) {}

    // Reads the folder afresh and shows the newest replay chosen.
    void Open();
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }

    // While open it takes every key press and mouse press (in client-area pixels): true
    // then. Other events, such as the focus going, are left to the window.
    bool Handle(const SDL_Event& event);
    // The replay chosen to watch since the last call.
    std::optional<std::string> TakeWatch();
    // The record's replay chosen to send to the record board since the last call (U).
    std::optional<std::string> TakeSend() { return std::exchange(send_, std::nullopt); }
    // The chosen replay could not be watched after all: why, on the page.
    void WatchFailed(const std::string& why);
    // A line for the player at the foot of the page (what the record board said).
    void Tell(const std::string& line) { message_ = line; }

    ReplaysPageContent Content() const;
    const std::vector<KeptReplay>& Replays() const { return replays_; }
    int Chosen() const { return chosen_; }

  private:
    void Choose(int index);
    void Watch();
    void Delete();
    void Read();

    std::string folder_;
    Language language_;
    bool open_ = false;
    std::vector<KeptReplay> replays_;
    int chosen_ = 0;
    int first_ = 0;
    bool confirming_ = false;
    std::string message_;
    std::optional<std::string> watch_;
    std::optional<std::string> send_;
};

// The row the page shows for a replay: date, kind, mode, score, length (or "damaged").
std::vector<std::string> ReplayRowOf(const KeptReplay& replay, Language language);

}  // namespace pekorin
