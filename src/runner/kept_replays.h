// The replays the player keeps in their replays folder: every record's, and those of the
// last sessions that played a match. The window lists them on its replays page, plays one
// back and deletes one; a session's own replay is written here when it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/result.h"

namespace pekorin {

struct Replay;

// Sessions beyond these are let go, oldest first, whenever a session's replay is kept:
// the newest session stays even when it alone is larger. Records are never let go.
inline constexpr size_t kKeptSessions = 10;
inline constexpr uintmax_t kKeptSessionBytes = uintmax_t{64} << 20;

struct KeptReplay {
    std::string path;
    std::string fileName;
    // A record's (YYYYMMDD-HHMMSS-MODE-SCORE) or a session's (…-MODE[-SCORE]-session);
    // neither for a replay named otherwise, such as one copied in by the player.
    bool record = false;
    bool session = false;
    // "solo", "hundred" or "versus"; empty when the name does not say.
    std::string mode;
    std::optional<int32_t> score;
    // YYYYMMDD-HHMMSS, local time: from the name, else the file's last change.
    std::string madeAt;
    // The frames the replay runs; 0 when damaged.
    int64_t frames = 0;
    uintmax_t bytes = 0;
    // Cannot be read as a replay: why.
    std::string damage;
    bool Damaged() const { return !damage.empty(); }
};

// The stem of a session's replay: YYYYMMDD-HHMMSS-MODE[-SCORE]-session.
std::string SessionReplayStem(const std::string& madeAt, const std::string& mode,
                              std::optional<int32_t> score);

// What a replay's file name says: KeptReplay's record, session, mode, score and madeAt.
KeptReplay ReadKeptName(const std::string& fileName);

// Every *.pkreplay file in the folder (nothing else: no other file, folder or temporary),
// newest first, each read whole to tell its length and whether it is damaged. A folder
// that is missing or cannot be read lists nothing.
std::vector<KeptReplay> ListKeptReplays(const std::string& folder);

// Deletes one replay of the folder by its file name; refuses any name that is not a
// *.pkreplay file right in the folder.
Result<> DeleteKeptReplay(const std::string& folder, const std::string& fileName);

// Writes a session's replay into the folder (made when missing) under a new name, then lets
// go of the oldest sessions beyond kKeptSessions and kKeptSessionBytes. The path written.
Result<std::string> KeepSessionReplay(const std::string& folder, const Replay& replay,
                                      const std::string& mode, std::optional<int32_t> score);

// Lets go of the oldest sessions' replays beyond `count` and `bytes`, the newest always
// staying; returns how many were removed.
int PruneSessionReplays(const std::string& folder, size_t count, uintmax_t bytes);

}  // namespace pekorin
