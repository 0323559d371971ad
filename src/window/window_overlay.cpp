/*
 * Turns pause events, notes and page contents into one cover picture laid over the game. Handle
 * and the open and close calls feed the pause state, while notes are only stored here. Nothing
 * reaches the platform until Update, which works out whether the game runs, ages the note, gathers
 * a CoverContent and paints it if it differs from the last one. A caller must therefore keep
 * calling Update, also while paused.
 */
#include "window/window_overlay.h"

#include <algorithm>

#include "os/report.h"
#include "platform/sdl_platform.h"
#include "texts/texts.h"

namespace pekorin {

namespace {

// Long enough to read two lines.
constexpr uint64_t kNoteMs = 6000;

}  // namespace

WindowOverlay::WindowOverlay(SdlPlatform& platform, const Catalogue& catalogue, Language language)
    : platform_(platform), painter_(catalogue), language_(language) {}

bool WindowOverlay::Handle(const SDL_Event& event, bool menuOpen) {
    // A pad's east button is its way back: out of the page, never a pause.
    if (pause_.HelpShown() && event.type == SDL_CONTROLLERBUTTONDOWN &&
        event.cbutton.button == SDL_CONTROLLER_BUTTON_B)
        return pause_.Take(PauseState::Input::HelpKey);
    const std::optional<PauseState::Input> input = PauseInputOf(event, menuOpen);
    return input && pause_.Take(*input);
}

void WindowOverlay::OpenHelp() {
    pause_.Take(PauseState::Input::HelpItem);
}

void WindowOverlay::OpenSettings() {
    pause_.Take(PauseState::Input::SettingsKey);
}

void WindowOverlay::CloseSettings() {
    pause_.Take(PauseState::Input::SettingsClosed);
}

void WindowOverlay::Note(const std::string& text) {
    Report(text);
    note_ = text;
    padLegend_ = false;
    noteShownAt_ = 0;
}

void WindowOverlay::NotePads(const std::vector<PadNote>& notes, int padsConnected) {
    const std::string count = std::to_string(padsConnected);
    std::string text;
    for (PadNote n : notes) {
        Text line = Text::PadMissing1;
        switch (n) {
            case PadNote::Missing1:
                line = Text::PadMissing1;
                break;
            case PadNote::Missing2:
                line = Text::PadMissing2;
                break;
            case PadNote::Connected:
                line = Text::PadConnected;
                break;
            case PadNote::Removed:
                line = Text::PadRemoved;
                break;
            case PadNote::VersusWithoutPad:
                line = Text::VersusWithoutPad;
                break;
        }
        if (!text.empty()) text += ' ';
        text += Say(language_, line, {count});
    }
    // With nothing to say, a note already showing keeps its text, time and legend.
    if (text.empty()) return;
    // Note clears padLegend_, so the legend is decided only after this call.
    Note(text);
    // A pad just plugged in: how its buttons are used, pictured under the note.
    padLegend_ = std::find(notes.begin(), notes.end(), PadNote::Connected) != notes.end();
}

bool WindowOverlay::Update(uint64_t now) {
    const bool paused = !GameRuns();
    // Acts only on a change. An open replays page counts as a pause too, through GameRuns.
    // Resuming also drops a JustPaused that nobody has taken.
    if (paused != wasPaused_) {
        platform_.SetPaused(paused);
        justPaused_ = paused;
        wasPaused_ = paused;
    }
    // A note's time runs only while the game does, so that none goes by unseen.
    if (!note_.empty()) {
        // A pause restarts the full time instead of suspending it: a note first seen at 1000 would
        // go at 7000, but if the last paused Update came at 9000 it stays until 15000.
        if (noteShownAt_ == 0 || paused) noteShownAt_ = now;
        if (now - noteShownAt_ >= kNoteMs) note_.clear();
    }
    CoverContent content;
    content.help = pause_.HelpShown();
    content.paused = pause_.ShowsIndicator();
    content.byFocus = pause_.ByFocus();
    content.note = note_;
    content.padLegend = padLegend_ && !note_.empty();
    content.result = result_;
    // Left at its default while the page is closed, so new settings then cause no repaint.
    if (pause_.SettingsShown()) content.settings = settings_;
    content.replays = replays_;
    if (content == shown_) return false;
    shown_ = content;
    platform_.SetCover(painter_.Paint(content, language_));
    return true;
}

}  // namespace pekorin
