// The command line: the options of the executable and its usage text.
#pragma once

#include <string>
#include <vector>

#include "app/options.h"

namespace pekorin {

enum class CommandLineResult { Run, Help, Version, Error };

// Reads the arguments after the program name. On Error, `error` says what was wrong.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args, Options& options,
                                   std::string& error);

// The executable's usage; without a window, that of the runner built without SDL.
std::string UsageText(const std::string& program, bool withWindow = true);
// "pekorin VERSION", one line.
std::string VersionText();

}  // namespace pekorin
