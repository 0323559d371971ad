// A fresh copy of the shipped data (pictures, sounds, tunes, the two text files) in a
// temporary folder, so that a test may run start-up and shut-down, which rewrites Rank.txt.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace pekorin::testing {

inline std::string FreshDataDir(const std::string& tag) {
    namespace fs = std::filesystem;
    static std::atomic<int> counter{0};
    const fs::path dir =
        fs::temp_directory_path() /
        ("pekorin-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shipped = PEKORIN_ASSET_DIR;
    for (const char* item : {"img", "snd", "bgm", "Rank.txt", "level.txt"}) {
        const fs::path from = shipped / item;
        if (fs::exists(from)) fs::copy(from, dir / item, fs::copy_options::recursive);
    }
    return dir.string() + "/";
}

}  // namespace pekorin::testing
