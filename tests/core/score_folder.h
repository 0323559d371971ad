// A data folder of its own for a test of the score files, and a game that only starts up
// and saves in it.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "store/rank_files.h"

namespace pekorin::testing {

// "{書き換えちゃだめよん}" in CP932, written out by hand.
inline const std::string kRankHeadingCp932 =
    "\x7b\x8f\x91\x82\xab\x8a\xb7\x82\xa6\x82\xbf\x82\xe1\x82\xbe\x82\xdf\x82\xe6\x82\xf1\x7d";
// Lines 2 to 17 of the example score file: the hundred-critter table, the lifetime count,
// the one-player table, the two devices.
inline const std::vector<std::string> kExampleRankValues = {
    "790", "700", "650", "600", "500", "400", "300", "200",
    "150", "100", "520", "320", "200", "100", "-1",  "1"};

inline std::string JoinLines(const std::vector<std::string>& lines,
                             const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// A score file with the game's heading and these value lines.
inline std::string RankFileWith(const std::vector<std::string>& values) {
    std::vector<std::string> lines = {kRankHeadingCp932};
    lines.insert(lines.end(), values.begin(), values.end());
    return JoinLines(lines);
}

inline const std::string kGoodLevelFile = JoinLines(
    {"titles", "2", "thresholds", "900", "100", "names",
     "\x83\x79\x83\x52\x83\x8a\x83\x93\x96\xbc\x90\x6c", "\x8c\xa9\x8f\x4b\x82\xa2\x81\x60"});

class ScoreFolder {
  public:
    explicit ScoreFolder(const std::string& tag = "scores") {
        static std::atomic<int> serial{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("pekorin_" + tag + "_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ScoreFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScoreFolder(const ScoreFolder&) = delete;
    ScoreFolder& operator=(const ScoreFolder&) = delete;

    // With a slash at the end, as the game's AppDir.
    std::string Dir() const { return dir_.string() + "/"; }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every name in the folder (not below it), sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path dir_;
};

// Start-up's reading of the two files, and the saves, in a folder: the rest of the game
// plays no part in them.
struct ScoreGame : TestForm {
    explicit ScoreGame(const std::string& dir) : TestForm(dir) {
        form.files.RankFile = dir + "Rank.txt";
        form.files.LevelFile = dir + "level.txt";
    }
    void Start() {
        ReadRankFiles(form.game.state, form.files, platform.messages);
        ConvertDevices(form.game.state, form.files, platform.messages);
    }
    void Save() { WriteRankFile(form.game.state, form.files, platform.messages); }
    const std::vector<std::string>& Messages() const { return platform.messages; }
};

}  // namespace pekorin::testing
