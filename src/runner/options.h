// Command-line options of the executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/language.h"

namespace pekorin {

struct Options {
    bool headless = false;
    bool where = false;  // print the data folder and the score file, then end
    std::optional<int64_t> frames;
    std::optional<uint32_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> script;                         // "-" reads standard input
    std::optional<std::string> trace;                          // "-" writes standard output
    std::vector<std::pair<int64_t, std::string>> screenshots;  // after frame F, write FILE.png
    std::optional<std::string> record;                         // the session's replay
    std::optional<std::string> replay;                         // a replay to play
    std::optional<std::string> verifyAgainst;  // a Rank.txt to place the replay's scores in
    std::optional<int64_t> maxFrames;          // a longer replay is refused before it is played
    std::optional<std::string> proofJson;      // the replay's proof in JSON; "-": standard output
    std::optional<Language> language;          // else the setting, else the locale's
    bool stateHash = false;                    // each trace line ends with the game's hash
    // A replay to send to the record board the settings name; no game is run.
    std::optional<std::string> submit;
    // Headless: every N frames the game is saved to bytes and loaded into a fresh game,
    // which plays on in its place.
    std::optional<int64_t> reloadEvery;
    // The window only; the headless runner accepts and ignores them.
    std::optional<int> scale;  // open at this multiple of the client area
    bool fullscreen = false;
    bool mute = false;
    bool stats = false;  // frame statistics at the end, and on F3
};

}  // namespace pekorin
