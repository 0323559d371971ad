// The replays page of the live window: the replays kept in the player's replays folder
// (see runner/kept_replays.h), newest first, with their mode, score, date and length. The
// arrows choose one, Enter (or a click on the chosen row) watches it, Delete deletes it
// once Y confirms, Esc or F9 closes the page; a pad's stick or D-pad chooses, its south
// button watches (and confirms a deletion), the north one deletes, the east one or start
// closes. The game stands still while it is open.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/language.h"
#include "present/cover.h"
#include "runner/kept_replays.h"
#include "window/settings_page.h"

namespace pekorin {

class ReplaysPage {
  public:
    // What a key or a pad's button asks of the page; None: nothing, but the page's all the same.
    enum class Action {
        None,
        Up,
        Down,
        PageUp,
        PageDown,
        First,
        Last,
        Watch,
        Delete,
        Yes,
        Close,
        Send,  // U: the chosen record's replay to the record board
    };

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

    // One action, as a key or a pad gave it.
    void Act(Action action);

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
    StickLatch stick_;
    std::string message_;
    std::optional<std::string> watch_;
    std::optional<std::string> send_;
};

// What a key or a pad event asks of the page; nothing for an event that is no key or pad
// press (keys the page does not use give None: it takes every key while open). `stick` keeps
// the stick's last push so that a held push moves once.
std::optional<ReplaysPage::Action> ReplaysActionOf(const SDL_Event& event, StickLatch& stick);

// The row the page shows for a replay: date, kind, mode, score, length (or "damaged").
std::vector<std::string> ReplayRowOf(const KeptReplay& replay, Language language);

}  // namespace pekorin
