/*
 * Points a form at a replay's starting files, held in memory under data folder paths; a file the
 * replay lacks gets no entry.
 */
#include "runner/replay_data.h"

#include <map>
#include <string>

#include "game/form.h"

namespace pekorin {

void UseReplayFiles(const Replay& replay, TForm1& form) {
    ScoreFiles& f = form.files;
    f.RankFile = form.game.DataDir() + "Rank.txt";
    std::map<std::string, std::string> files;
    if (replay.rankFile) files[f.RankFile] = *replay.rankFile;
    if (replay.levelFile) files[form.game.DataDir() + "level.txt"] = *replay.levelFile;
    f.FilesInMemory = std::move(files);
}

}  // namespace pekorin
