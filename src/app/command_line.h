// The command line: the options of the executable and its usage text.
#pragma once

#include <string>
#include <vector>

#include "app/options.h"
#include "os/result.h"

namespace pekorin {

// What the command line asks of the program once it is read.
enum class Command { Run, Help, Version };

// Reads the arguments after the program name into `options`, or says what was wrong.
Result<Command> ParseCommandLine(const std::vector<std::string>& args, Options& options);

// The executable's usage; without a window, that of the runner built without SDL.
std::string UsageText(const std::string& program, bool withWindow = true);
// "pekorin VERSION", one line.
std::string VersionText();

}  // namespace pekorin
