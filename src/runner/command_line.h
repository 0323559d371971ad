// The command line: the options of the executable and its usage text.
#pragma once

#include <string>
#include <vector>

#include "os/result.h"
#include "runner/options.h"

namespace pekorin {

// What the command line asks of the program once it is read.
enum class Command { Run, Help, Version };

// Reads the arguments after the program name into `options`, or says what was wrong.
Result<Command> ParseCommandLine(const std::vector<std::string>& args, Options& options);

// Whose folders the player's files go to: the XDG ones, or on Windows the application data.
enum class FolderSystem { Xdg, Windows };
#ifdef _WIN32
inline constexpr FolderSystem kThisFolderSystem = FolderSystem::Windows;
#else
inline constexpr FolderSystem kThisFolderSystem = FolderSystem::Xdg;
#endif

// The executable's usage; without a window, that of the runner built without SDL. It names
// the player's folders as `folders` keeps them.
std::string UsageText(const std::string& program, bool withWindow = true,
                      FolderSystem folders = kThisFolderSystem);
// "pekorin VERSION", one line.
std::string VersionText();

}  // namespace pekorin
