#include "app/recording.h"

#include <ctime>
#include <filesystem>
#include <iostream>

#include "base/whole_file.h"
#include "game/form.h"
#include "store/safe_write.h"

namespace pekorin {

namespace {

// The two text files are a few hundred bytes; anything larger is not the game's.
constexpr size_t kLargestTextFile = 16 << 20;

std::optional<std::string> StartingBytes(const std::string& path) {
    std::string why;
    return ReadWholeFile(path, kLargestTextFile, why);
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

const char* GameVersion() {
    return PEKORIN_VERSION;
}

SessionRecording::SessionRecording(uint32_t seed, const std::string& rankFile,
                                   const std::string& levelFile)
    : seed_(seed), rankFile_(StartingBytes(rankFile)), levelFile_(StartingBytes(levelFile)) {}

SessionRecording::~SessionRecording() {
    FinishSaving();
}

void SessionRecording::FinishSaving() {
    for (std::thread& t : savers_) t.join();
    savers_.clear();
}

Replay SessionRecording::SoFar() const {
    return {GameVersion(), seed_, rankFile_, levelFile_, recorder_.SoFar()};
}

void SessionRecording::AfterFrame(const TForm1& form) {
    recorder_.FrameDone();
    for (const TableEntry& entry : form.log.entered)
        SaveBeside(form.state.RankFile, entry.table, entry.score);
}

void SessionRecording::SaveBeside(const std::string& rankFile, const std::string& mode,
                                  int32_t score) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(rankFile).parent_path() / "replays";
    const std::string name = TimeStamp() + "-" + mode + "-" + std::to_string(score);
    savers_.emplace_back([folder, name, replay = SoFar()] {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // Two records within a second get names of their own.
        fs::path path = folder / (name + kReplayExtension);
        for (int n = 2; fs::exists(path, ec); ++n)
            path = folder / (name + "-" + std::to_string(n) + kReplayExtension);
        const std::string failure = WriteReplay(path.string(), replay);
        if (failure.empty())
            std::cerr << "pekorin: the record's replay is " << path.string() << "\n";
        else
            std::cerr << "pekorin: cannot keep the record's replay: " << failure << "\n";
    });
}

std::string WriteReplay(const std::string& path, const Replay& replay) {
    return ReplaceFile(path, ReplayText(replay));
}

}  // namespace pekorin
