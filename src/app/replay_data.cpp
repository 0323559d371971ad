#include "app/replay_data.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "os/safe_write.h"

namespace pekorin {

ReplayDataDir::ReplayDataDir(const Replay& replay, const std::string& assetDir) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "pekorin-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the replay in " +
                                 fs::temp_directory_path().string());
    path_ = pattern + "/";
    try {
        for (const char* folder : {"img", "snd", "bgm"}) {
            std::error_code ec;
            const fs::path target = fs::absolute(fs::path(assetDir) / folder, ec);
            fs::create_directory_symlink(target, fs::path(path_) / folder, ec);
            if (ec)
                throw std::runtime_error("cannot link " + target.string() + ": " + ec.message());
        }
        for (const auto& [name, bytes] :
             {std::pair{"Rank.txt", &replay.rankFile}, std::pair{"level.txt", &replay.levelFile}}) {
            if (!*bytes) continue;
            const std::string failure = ReplaceFile(path_ + name, **bytes);
            if (!failure.empty()) throw std::runtime_error(failure);
        }
    } catch (...) {
        std::error_code ec;
        fs::remove_all(path_, ec);
        throw;
    }
}

ReplayDataDir::~ReplayDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace pekorin
