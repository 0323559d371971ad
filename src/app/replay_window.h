// Watching a replay in the window.
#pragma once

#include <string>

#include "app/options.h"
#include "base/language.h"

namespace pekorin {

struct GameWindow;
class SdlPlatform;
class WindowChrome;

// Plays options.replay in the window at normal speed, with its own Rank.txt and level.txt
// kept in memory so that the player's files are never touched; live input does not steer it. Space
// pauses and resumes, the right arrow steps one frame while paused, + and - change the speed, and
// the caption shows the frame. Returns the exit status: 2 for a damaged replay.
int WatchReplay(GameWindow& window, SdlPlatform& platform, WindowChrome& chrome,
                const Options& options, const std::string& appDir, Language language);

}  // namespace pekorin
