// Where the game's data and the player's scores are, in the build tree, in an installed
// tree, or in a folder named on the command line.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace pekorin {

struct DataLocation {
    // Pictures, sounds, tunes, level.txt and the shipped Rank.txt; ends in '/'.
    std::string dataDir;
    // The scores the game reads and writes; empty when there is nowhere to keep them.
    std::string rankFile;
    // The scores live apart from the data, in the player's own folder.
    bool perUser = false;
};

// The player's folders, as the environment names them.
struct UserDirs {
    std::string xdgDataHome;
    std::string home;
};
UserDirs UserDirsFromEnvironment();

// Whether the game may create and rename files in dir (access(2), so a read-only mount
// counts as unwritable even for root).
bool CanWriteDirectory(const std::string& dir);

// --data-dir DIR: everything in DIR. Otherwise the data beside the executable (the build
// tree) or in the installed data folder relative to it. Beside the executable the scores
// stay with the data when that folder can be written; an installed game, and a build tree
// that cannot be written, keep them in the player's own data folder. An installed game
// that finds no such folder has no score file (rankFile empty).
DataLocation LocateData(const std::optional<std::string>& dataDirOption, const std::string& exeDir,
                        const UserDirs& user,
                        const std::function<bool(const std::string&)>& canWrite);

// On the first start of an installed game, makes the player's score file a copy of the
// shipped one. An existing score file is never touched. Empty on success, else why not.
std::string PrepareScoreFile(const DataLocation& where);

}  // namespace pekorin
