// The game in a real window on SDL2.
#pragma once

#include <string>

#include "app/options.h"

namespace pekorin {

struct PlayerFolders;

// Opens the window, runs the game until it is closed and returns the exit status.
int RunWindow(const Options& options, const std::string& appDir, const std::string& rankFile,
              const PlayerFolders& folders);

}  // namespace pekorin
