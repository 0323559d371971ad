// Names for the files the game keeps for the player (record replays, screenshots): stamped
// with the local time, and never the name of one already there.
#pragma once

#include <filesystem>
#include <string>

namespace pekorin {

// YYYYMMDD-HHMMSS, local time.
std::string FileTimeStamp();

// folder/stem.ext, or folder/stem-2.ext, -3 … when that is taken.
std::filesystem::path FreeFileName(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& extension);

}  // namespace pekorin
