/*
 * Keeps the pause state and the current note, and turns them into a cover over the game's picture.
 * Handle, OpenHelp and the Note methods only change that state; nothing reaches the platform until
 * Update runs, which passes on a changed pause and repaints the cover only when its content
 * differs.
 */
#include "app/window_overlay.h"

#include "os/report.h"
#include "platform/sdl_platform.h"

namespace pekorin {

namespace {

// Long enough to read two lines.
constexpr uint64_t kNoteMs = 6000;

// Only the first mark is replaced; a text without it comes back unchanged.
std::string Replace(std::string_view text, std::string_view mark, const std::string& by) {
    std::string out(text);
    if (const size_t at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), by);
    return out;
}

}  // namespace

WindowOverlay::WindowOverlay(SdlPlatform& platform, const Catalogue& catalogue,
                             const WindowTexts& texts)
    : platform_(platform), painter_(catalogue), texts_(texts) {}

bool WindowOverlay::Handle(const SDL_Event& event, bool menuOpen) {
    // False both for an event that is no pause input and for an input that the pause state does
    // not take.
    const std::optional<PauseState::Input> input = PauseInputOf(event, menuOpen);
    return input && pause_.Take(*input);
}

void WindowOverlay::OpenHelp() {
    pause_.Take(PauseState::Input::HelpItem);
}

void WindowOverlay::Note(const std::string& text) {
    Report(text);
    note_ = text;
    // Zero means not yet timed: the next Update starts the clock. A new note replaces the old one
    // and gets its full time.
    noteShownAt_ = 0;
}

void WindowOverlay::NotePads(const std::vector<PadNote>& notes, int padsConnected) {
    std::string text;
    for (PadNote n : notes) {
        std::string_view line;
        switch (n) {
            case PadNote::Missing1:
                line = texts_.padMissing1;
                break;
            case PadNote::Missing2:
                line = texts_.padMissing2;
                break;
            case PadNote::Connected:
                line = texts_.padConnected;
                break;
            case PadNote::Removed:
                line = texts_.padRemoved;
                break;
            case PadNote::VersusWithoutPad:
                line = texts_.versusWithoutPad;
                break;
        }
        if (!text.empty()) text += ' ';
        text += Replace(line, "%n", std::to_string(padsConnected));
    }
    if (!text.empty()) Note(text);
}

void WindowOverlay::NoteVolumes(int musicPercent, int effectPercent) {
    Note(Replace(Replace(texts_.volumes, "%m", std::to_string(musicPercent)), "%e",
                 std::to_string(effectPercent)));
}

bool WindowOverlay::Update(uint64_t now) {
    const bool paused = pause_.Paused();
    if (paused != wasPaused_) {
        platform_.SetPaused(paused);
        justPaused_ = paused;
        wasPaused_ = paused;
    }
    // A note's time runs only while the game does, so that none goes by unseen.
    if (!note_.empty()) {
        // While paused the start moves along with now, so a note gets its full time again
        // afterwards: last paused update at 5000, cleared by the first update at 11000 or later.
        if (noteShownAt_ == 0 || paused) noteShownAt_ = now;
        if (now - noteShownAt_ >= kNoteMs) note_.clear();
    }
    CoverContent content;
    content.help = pause_.HelpShown();
    content.paused = pause_.ShowsIndicator();
    content.byFocus = pause_.ByFocus();
    content.note = note_;
    // Painting is skipped when nothing visible changed; true tells the caller that a new cover was
    // set.
    if (content == shown_) return false;
    shown_ = content;
    platform_.SetCover(painter_.Paint(content, texts_));
    return true;
}

}  // namespace pekorin
