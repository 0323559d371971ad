/*
 * Gathers a session into replays: the starting files are read once at construction, inputs collect
 * in the recorder, and AfterFrame queues each table entry until its match's end screens have
 * shown. SavePending then hands a copy of the session so far to a background saver for each queued
 * entry. Free functions write a replay, pick the one to offer a board and clear temporaries left
 * by interrupted saves.
 */
#include "runner/recording.h"

#include <algorithm>
#include <filesystem>

#include "game/form.h"
#include "game/result_line.h"
#include "machine/draw_list.h"
#include "os/path_text.h"
#include "os/report.h"
#include "os/safe_write.h"
#include "os/whole_file.h"
#include "runner/file_names.h"
#include "runner/player_folders.h"
#include "tape/replay_file.h"

namespace pekorin {

namespace {

constexpr std::string_view kHighScorePicture = "ハイスコア";

// A file that cannot be read becomes nullopt, which the replay carries as an absent file; the
// session is still recorded.
std::optional<std::string> StartingBytes(const std::string& path) {
    Result<std::string> bytes = ReadWholeFile(path, kLargestStartingFile);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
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
    // Must come before the wait, because it starts the last savers. A second call, as from the
    // destructor, finds the queue empty.
    SavePending();
    savers_.Wait();
}

Replay SessionRecording::SoFar() const {
    return {GameVersion(), kRulesVersion, seed_, rankFile_, levelFile_, recorder_.SoFar()};
}

Result<> SessionRecording::FitsInReplay() const {
    const int64_t at = recorder_.OutgrownAt();
    // Zero means the session still fits.
    if (!at) return {};
    return Failure{"the session outgrew a replay before frame " + std::to_string(at) +
                   " (a replay holds a day, and " + std::to_string(kMostEventsPerFrame) +
                   " inputs before a frame): its replay ends there"};
}

void SessionRecording::AfterFrame(const TForm1& form) {
    // Counted first, so that OutgrownAt and SoFar below already take in the frame that made the
    // record.
    recorder_.FrameDone();
    for (const TableEntry& entry : form.log.entered) {
        // Its replay would close before the frame the record was made in.
        if (recorder_.OutgrownAt()) {
            Report("the record " + std::to_string(entry.score) +
                   " keeps no replay: " + FitsInReplay().error());
            continue;
        }
        pending_.push_back({form.files.RankFile, FileTimeStamp(), entry.table, entry.score});
    }
    // Leaving is read from the game holding no record. That is also true on ordinary frames, where
    // the queue is empty and the reset changes nothing.
    const bool leftTheMatch = !form.game.state.AnyRecordMade();
    if (!pending_.empty()) {
        // Watching a record's replay should end on the congratulation, not on the old table.
        const bool congratulated =
            std::any_of(form.log.pictures.begin(), form.log.pictures.end(),
                        [](const DrawCommand& c) { return DrawnName(c) == kHighScorePicture; });
        if (congratulated || leftTheMatch) SavePending();
    }
    // After SavePending, which sets lastRecord_: a record saved because the player left is written
    // to disk but not offered to a board.
    if (leftTheMatch) lastRecord_.reset();
}

void SessionRecording::SavePending() {
    for (const PendingRecord& record : pending_) SaveBeside(record);
    pending_.clear();
}

void SessionRecording::SaveBeside(const PendingRecord& record) {
    namespace fs = std::filesystem;
    const fs::path folder = PathFromText(ReplayFolder(record.rankFile));
    const std::string name = record.madeAt + "-" + record.mode + "-" + std::to_string(record.score);
    lastRecord_ = SoFar();
    lastClaim_ = record.mode + " " + std::to_string(record.score);
    // The saver owns copies of the folder, name and replay, since the game may reset or replace
    // lastRecord_ while the write is still running.
    savers_.Run([folder, name, replay = *lastRecord_] {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // Two records within a second get names of their own.
        const fs::path path = FreeFileName(folder, name, kReplayExtension);
        if (const Result<> written = WriteReplay(TextFromPath(path), replay); written)
            Report("the record's replay is " + TextFromPath(path));
        else
            Report("cannot keep the record's replay: " + written.error());
    });
}

const Replay* RecordToSend(const TForm1& form, const SessionRecording* recording) {
    if (!recording || !recording->LastRecord() || !form.game.state.AnyRecordMade()) return nullptr;
    if (ResultLine(form.game).empty()) return nullptr;
    // Points into the recording, so it holds only until a later AfterFrame or FinishSaving
    // replaces or resets that replay.
    return &*recording->LastRecord();
}

void RemoveInterruptedReplaySaves(const std::string& rankFile) {
    RemoveLeftoverTemporaries(ReplayFolder(rankFile), [](const std::string& name) {
        return name.ends_with(kReplayExtension);
    });
}

void RemoveInterruptedRecordSave(const std::string& recordFile) {
    // The folder may be anyone's (the current one, the player's home): only the temporary
    // files of this very name are ours to take.
    const std::string name = BaseName(recordFile);
    // A path with no file name gives nothing to match, so nothing is removed.
    if (name.empty()) return;
    RemoveLeftoverTemporaries(DirectoryOf(recordFile),
                              [&](const std::string& finalName) { return finalName == name; });
}

Result<> WriteReplay(const std::string& path, const Replay& replay) {
    if (const Result<> written = ReplaceFile(path, ReplayText(replay)); !written)
        return Failure{FailureNamingFile(path, written.error())};
    return {};
}

}  // namespace pekorin
