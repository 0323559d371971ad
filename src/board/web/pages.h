// The board's pages, written on the server as whole HTML documents: one for each board (a
// mode's all-time or weekly table) and one for each player. They need no script and one small
// style sheet, fit a phone's width, and carry every text a player chose escaped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boardweb/page_language.h"

namespace pekorin::board {

// One line of a board as a page shows it.
struct PageEntry {
    int place = 0;
    std::string name;
    // The player's page is /players/ID; none when empty.
    std::string playerId;
    int64_t score = 0;
    // When the entry was made, in seconds since 1970 (UTC).
    int64_t enteredAt = 0;
    std::string gameVersion;
    int rulesVersion = 0;
    // The replay is /replays/ID.pkreplay.
    std::string replayId;
};

// Where the board and the browser build live, from the board's configuration.
struct PageSite {
    // The board's own public address ("https://board.example.org"), without a trailing slash;
    // the browser build fetches replays from it, so a watch link needs it.
    std::string publicUrl;
    // The browser build's page; when set (with publicUrl), each entry links to it watching the
    // entry's replay: WEB_URL?replay=REPLAY_URL.
    std::string webUrl;
};

enum class BoardPeriod { AllTime, Week };

// "all" or "week", as the API and the pages' addresses spell them; nullopt for anything else.
std::optional<BoardPeriod> ParseBoardPeriod(std::string_view text);
std::string_view BoardPeriodCode(BoardPeriod period);

struct BoardPage {
    // The mode's table as the proofs name it: "solo", "hundred".
    std::string mode;
    BoardPeriod period = BoardPeriod::AllTime;
    std::vector<PageEntry> entries;
};

// One of a player's places.
struct PlayerPlace {
    std::string mode;
    BoardPeriod period = BoardPeriod::AllTime;
    PageEntry entry;
};

struct PlayerPage {
    // As in /players/ID.
    std::string id;
    std::string name;
    std::vector<PlayerPlace> places;
};

// The modes that have boards, in the order the pages list them.
const std::vector<std::string>& BoardModes();

std::string RenderBoardPage(const BoardPage& board, PageLanguage language, const PageSite& site);
std::string RenderPlayerPage(const PlayerPage& player, PageLanguage language, const PageSite& site);
// A page for a board or player that is not there, in the visitor's language.
std::string RenderNotFoundPage(PageLanguage language);
// A page for when the board's database is not answering.
std::string RenderUnavailablePage(PageLanguage language);

// The style sheet every page links as /board.css.
std::string_view BoardStyleSheet();

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The headers every page and the style sheet carry: a Content-Security-Policy that lets a page
// load nothing but its own style sheet and images (no script at all, no frames, no forms
// elsewhere), nosniff, no referrer.
const HeaderList& PageSecurityHeaders();

}  // namespace pekorin::board
