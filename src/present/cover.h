// What the window shows over the game's picture: the how-to-play page, the pause indicator
// and a short note. None of it is ever part of the game's own picture or its screenshots.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/language.h"
#include "present/help_page.h"
#include "present/sdl_owned.h"
#include "present/settings_page_draw.h"

namespace pekorin {

class Catalogue;

// The replays page: a row of columns (date, kind, mode, score, length) for each kept
// replay, one of them chosen, and the lines under the list.
struct ReplaysPageContent {
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> damaged;
    int chosen = 0;
    int first = 0;      // the first row shown, so that the chosen one is in view
    std::string empty;  // shown instead of the list when there is none
    std::vector<std::string> footer;
    bool confirming = false;  // the last footer line asks to delete the chosen row

    bool operator==(const ReplaysPageContent&) const = default;
};
// The rows the replays page shows at once.
inline constexpr int kReplaysPageRows = 20;

struct CoverContent {
    bool help = false;     // the how-to-play page, over everything
    bool paused = false;   // the pause indicator
    bool byFocus = false;  // paused because the window lost the focus
    std::string note;      // a note below the field (see NoteArea); empty for none
    // Under the note, a pad's buttons pictured with what they do (a pad was plugged in).
    bool padLegend = false;
    std::string result;  // a match's result near the top of the field; empty for none
    // The settings page, over everything; none while it is closed.
    std::optional<SettingsView> settings;
    // The replays page, over everything; over a replay being watched, its sign (the top
    // line), its keys' list, and the line under the sign.
    std::optional<ReplaysPageContent> replays;
    std::string replaySign;
    std::string replaySignHint;
    std::vector<std::string> replayKeys;  // the title, then a line for each key; empty: none
    // Where the replay stands, from 0 (its start) to 1 (its end), as a bar under the sign;
    // below 0 for none.
    double replayPosition = -1;

    bool operator==(const CoverContent&) const = default;
    bool Empty() const {
        return !help && !paused && note.empty() && result.empty() && !settings && !replays &&
               replaySign.empty() && replayKeys.empty();
    }
};

// Breaks a paragraph into lines no wider than `width` as `measure` says: at spaces where
// it has them, else between any two characters (Japanese), never before closing marks.
std::vector<std::string> WrapText(std::string_view text, int width,
                                  int (*measure)(const std::string& line, void* context),
                                  void* context);

// Where a note goes on the client area when it fits: the one place that covers no control.
SDL_Rect NoteArea();
// The replay's position bar under its sign: a click or a drag there seeks.
SDL_Rect ReplayBarArea();

// A client-area-sized picture with its alpha (transparent where the game shows through),
// wholly transparent outside its area; no picture for none.
struct CoverPicture {
    SDL_Surface* picture = nullptr;
    SDL_Rect area{0, 0, 0, 0};
};

class CoverPainter {
  public:
    explicit CoverPainter(const Catalogue& catalogue) : catalogue_(catalogue) {}

    // The picture of the content, none when the content is empty; the painter's own, until
    // it paints again.
    CoverPicture Paint(const CoverContent& content, Language language);

  private:
    void PaintNote(const std::string& note, bool padLegend, Language language);
    void PaintPadLegend(SDL_Rect row, Language language);
    void PaintHelp(Language language);
    int PaintSection(const HelpSection& section, Language language, int x, int y, int width);
    void PaintBox(SDL_Rect box, const std::vector<std::pair<std::string, int>>& lines,
                  uint8_t alpha);
    void Show(SDL_Rect area, uint8_t alpha);
    void PaintReplays(const ReplaysPageContent& page, Language language);
    void PaintReplaySign(const CoverContent& content);

    const Catalogue& catalogue_;
    SurfacePtr canvas_;  // XRGB, what is drawn
    SurfacePtr cover_;   // ARGB, what is shown
    SDL_Rect area_{0, 0, 0, 0};
};

}  // namespace pekorin
