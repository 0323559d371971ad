// The folder a replay's game runs in: the replay's own Rank.txt and level.txt beside links
// to the pictures, sounds and tunes, so that the player's own files are never read or
// written while a replay plays. It goes when the object goes.
#pragma once

#include <string>

#include "platform/replay_file.h"

namespace pekorin {

class ReplayDataDir {
  public:
    // assetDir holds img/, snd/ and bgm/. Throws std::runtime_error when the folder cannot
    // be made.
    ReplayDataDir(const Replay& replay, const std::string& assetDir);
    ~ReplayDataDir();
    ReplayDataDir(const ReplayDataDir&) = delete;
    ReplayDataDir& operator=(const ReplayDataDir&) = delete;

    // With a trailing separator, as the game's AppDir.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace pekorin
