// Where the game's files are: its data (the build tree, an installed tree, or a folder named
// on the command line) and the player's own files (scores, replays, settings, screenshots).
//
// One rule finds every folder of the player's: a folder the environment names counts only
// when it is absolute, else the usual place under the home folder; the home is $HOME when
// absolute, else the one the system keeps for the account. With no home at all a folder is
// unknown (empty) and what would go there is not kept; never a relative path, which would
// scatter files wherever the game was started. On Windows the system's own folders take the
// place of the XDG ones: the roaming application data and the Pictures folder.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "os/result.h"

namespace pekorin {

// What the environment and the system say about the player's folders.
struct FolderSources {
    std::string home;            // $HOME
    std::string xdgDataHome;     // $XDG_DATA_HOME
    std::string xdgConfigHome;   // $XDG_CONFIG_HOME
    std::string xdgPicturesDir;  // $XDG_PICTURES_DIR
    std::string accountHome;     // the system's own home folder for the account
    std::string appData;         // Windows: the roaming application data
    std::string pictures;        // Windows: the Pictures folder
};
FolderSources FolderSourcesFromSystem();

struct PlayerFolders {
    // The player's own scores, when they cannot live with the data, and their replays.
    std::string data;
    // settings.ini.
    std::string settings;
    // Screenshots.
    std::string screenshots;
    // One line, when no home was found, saying what is not kept.
    std::string problem;

    // The settings file; empty when there is nowhere to keep it.
    std::string SettingsFile() const;
};

// The player's folders, all ending in "pekorin" (empty when unknown). Reads xdg-user-dirs'
// user-dirs.dirs for the pictures folder when the environment names none.
PlayerFolders FindPlayerFolders(const FolderSources& sources);

struct DataLocation {
    // Pictures, sounds, tunes, level.txt and the shipped Rank.txt; ends in '/'.
    std::string dataDir;
    // The scores the game reads and writes; empty when there is nowhere to keep them.
    std::string rankFile;
    // The scores live apart from the data, in the player's own folder.
    bool perUser = false;
};

// Whether the game may create and rename files in dir (access(2), so a read-only mount
// counts as unwritable even for root).
bool CanWriteDirectory(const std::string& dir);

// --data-dir DIR: everything in DIR. Otherwise the data beside the executable (the build
// tree) or in the installed data folder relative to it. Beside the executable the scores
// stay with the data when that folder can be written; an installed game, and a build tree
// that cannot be written, keep them in the player's data folder (PlayerFolders::data). An
// installed game that has no such folder has no score file (rankFile empty).
DataLocation LocateData(const std::optional<std::string>& dataDirOption, const std::string& exeDir,
                        const std::string& playerData,
                        const std::function<bool(const std::string&)>& canWrite);

// The record replays' folder: beside the score file.
std::string ReplayFolder(const std::string& rankFile);

// On the first start of an installed game, makes the player's score file a copy of the
// shipped one. An existing score file is never touched.
Result<> PrepareScoreFile(const DataLocation& where);

}  // namespace pekorin
