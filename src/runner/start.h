// What both executables do before the game: read the command line, answer --help,
// --version and --where, find the data and the player's folders and prepare the score file.
#pragma once

#include <functional>

#include "runner/options.h"

namespace pekorin {

struct DataLocation;
struct PlayerFolders;

// Runs the game once everything is found; returns the exit status.
using RunGame = std::function<int(const Options& options, const DataLocation& where,
                                  const PlayerFolders& folders)>;

// The whole program around `run`. Without a window (pekorin-headless) every run is
// headless and takes no screenshots. Returns the exit status.
int StartProgram(int argc, char** argv, bool withWindow, const RunGame& run);

}  // namespace pekorin
