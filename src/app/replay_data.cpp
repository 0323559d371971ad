/*
 * Fills the game's in-memory files with the replay's own copies, keyed by full path; a file the
 * replay lacks gets no entry.
 */
#include "app/replay_data.h"

#include <map>
#include <string>

#include "game/form.h"

namespace pekorin {

void UseReplayFiles(const Replay& replay, TForm1& form) {
    GameState& s = form.state;
    s.RankFile = s.AppDir + "Rank.txt";
    std::map<std::string, std::string> files;
    if (replay.rankFile) files[s.RankFile] = *replay.rankFile;
    if (replay.levelFile) files[s.AppDir + "level.txt"] = *replay.levelFile;
    s.FilesInMemory = std::move(files);
}

}  // namespace pekorin
