// Watching a replay in the window.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tape/replay_file.h"
#include "window/frame_loop.h"

namespace pekorin {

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
// the caption shows the frame.
std::unique_ptr<WindowDriver> MakeReplayDriver(GameWindow& window, SdlPlatform& platform,
                                               WindowChrome& chrome, Session& session);

}  // namespace pekorin
