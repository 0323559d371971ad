// Watching a replay in the window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/language.h"
#include "tape/replay_file.h"
#include "window/frame_loop.h"

namespace pekorin {

class Catalogue;
struct GameWindow;
class Session;
class SdlPlatform;
class WindowChrome;

// Reads the replay at `path` into `replay` and checks that this game plays its rules; the
// exit status when it cannot be watched: 0 after a stop, 2 for a damaged replay, 3 for
// other rules.
std::optional<int> ReadReplayToWatch(const std::string& path, std::optional<Replay>& replay);

// Drives a session that plays a replay, with its own Rank.txt and level.txt kept in memory
// so that the player's files are never touched; live input does not steer it. Space pauses
// and resumes, the right arrow steps one frame while paused, + and - change the speed, and
// the caption and a sign over the field show the frame, the speed and the pause; F1 lists
// the keys over the field.
// What the sign over the field needs: the pictures, the player's language, the frames the
// replay runs and whether F9 goes back to the replays page (from the live window).
struct ReplaySignParts {
    const Catalogue& catalogue;
    Language language;
    int64_t frames = 0;
    bool canGoBack = false;
};
std::unique_ptr<WindowDriver> MakeReplayDriver(GameWindow& window, SdlPlatform& platform,
                                               WindowChrome& chrome, Session& session,
                                               const ReplaySignParts& sign);

}  // namespace pekorin
