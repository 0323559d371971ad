// A replay: everything needed to play a session again exactly, in one text file. The
// header names the format, the game, the seed and the two text files as they were at the
// start; then come the session's input events in the script language, ending with the
// close that ended it. docs/replays.md describes the format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/script.h"

namespace pekorin {

inline constexpr int kReplayFormat = 1;
inline constexpr const char* kReplayExtension = ".pkreplay";

struct Replay {
    std::string gameVersion;
    uint32_t seed = 0;
    // The bytes of Rank.txt and level.txt at the start; nothing when the file was missing.
    std::optional<std::string> rankFile;
    std::optional<std::string> levelFile;
    // In frame order; the last one closes the window.
    std::vector<ScriptEvent> events;
};

// The text of the replay's file.
std::string ReplayText(const Replay& replay);

// Reads a replay's text; false with "SOURCE:LINE: what is wrong" in `error` when the text
// is damaged, cut short or of a newer format.
bool ReadReplay(const std::string& text, const std::string& sourceName, Replay& replay,
                std::string& error);
// Reads the replay in a file; nothing, with the reason in `error`, when it cannot.
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error);

}  // namespace pekorin
