/*
 * Keeps what a session needs to be played again: its seed, its two starting text files and its
 * recorded inputs. Each table entry logged in a frame sends a copy of the session so far to a
 * thread of its own, which writes it as a replay near the score file.
 */
#include "app/recording.h"

#include <filesystem>
#include <iostream>

#include "app/file_names.h"
#include "base/whole_file.h"
#include "game/form.h"
#include "store/safe_write.h"

namespace pekorin {

namespace {

// The two text files are a few hundred bytes; anything larger is not the game's.
constexpr size_t kLargestTextFile = 16 << 20;

// An unreadable file gives no value and its reason is dropped, so recording goes on without it.
std::optional<std::string> StartingBytes(const std::string& path) {
    std::string why;
    return ReadWholeFile(path, kLargestTextFile, why);
}

}  // namespace

const char* GameVersion() {
    return PEKORIN_VERSION;
}

// Both files are read here, so construct this before the game saves any scores, or the replay
// would start from a later table.
SessionRecording::SessionRecording(uint32_t seed, const std::string& rankFile,
                                   const std::string& levelFile)
    : seed_(seed), rankFile_(StartingBytes(rankFile)), levelFile_(StartingBytes(levelFile)) {}

// Destroying a thread that was not joined would end the program.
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
    // The frame is closed before any saving, so the copies taken below come after it.
    recorder_.FrameDone();
    for (const TableEntry& entry : form.log.entered)
        SaveBeside(form.state.RankFile, entry.table, entry.score);
}

void SessionRecording::SaveBeside(const std::string& rankFile, const std::string& mode,
                                  int32_t score) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(rankFile).parent_path() / "replays";
    const std::string name = FileTimeStamp() + "-" + mode + "-" + std::to_string(score);
    // SoFar() runs on the calling thread; the saver works on its own copies while the game records
    // on.
    savers_.emplace_back([folder, name, replay = SoFar()] {
        std::error_code ec;
        // The error code keeps a failure from throwing, which would end the program from inside a
        // thread.
        fs::create_directories(folder, ec);
        // Two records within a second get names of their own.
        const fs::path path = FreeFileName(folder, name, kReplayExtension);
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
