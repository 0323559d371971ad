// The game without a window, driven by a script: for tests, benchmarks and replays.
#pragma once

#include <string>

#include "app/options.h"

namespace pekorin {

// Runs start-up, the frames the script names and shut-down; returns the exit status.
int RunHeadless(const Options& options, const std::string& appDir, const std::string& rankFile);

}  // namespace pekorin
