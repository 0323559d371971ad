/*
 * Models a tune player by clock arithmetic and writes its commands into the step's output.
 * LearnTunes has to run first, because Open looks names up in that table and reads no file. Play
 * and Rewind note their trace line even with nothing loaded, but send a command only for a loaded
 * tune.
 */
#include "music/media_player.h"

#include <optional>

#include "os/whole_file.h"

namespace pekorin {

namespace {

constexpr size_t kLargestTune = 16 << 20;

}  // namespace

void MediaPlayer::LearnTunes(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const Result<std::string> file = ReadWholeFile(Folder + name, kLargestTune);
        TuneFile& tune = files_[name];
        tune.readable = static_cast<bool>(file);
        // An unreadable file gets -1 too; Open tests readable first, which keeps the two reports
        // apart.
        tune.lengthMs = file ? MidiLengthMs(std::vector<uint8_t>(file->begin(), file->end())) : -1;
    }
}

void MediaPlayer::ReportOnce(FrameOutput& out, const std::string& why) {
    if (!reported_.insert(LogName).second) return;
    out.reports.push_back("music: " + FileName() + ": " + why + "; playing on without it");
}

void MediaPlayer::Open(FrameOutput& out) {
    out.music.push_back("open " + LogName);
    // Cleared before the checks, so a refused tune leaves length and position at 0.
    loaded_ = false;
    playing_ = false;
    lengthMs_ = 0;
    pausedAt_ = 0;
    // The machine is told even of a file we cannot use, so that the tune before stops.
    out.tunes.push_back({TuneCommand::Kind::Open, FileName()});
    const auto known = files_.find(LogName);
    if (known == files_.end() || !known->second.readable) return ReportOnce(out, "cannot be read");
    if (known->second.lengthMs < 0) return ReportOnce(out, "not a Standard MIDI File");
    loaded_ = true;
    lengthMs_ = known->second.lengthMs;
}

void MediaPlayer::Play(FrameOutput& out, uint64_t now) {
    out.music.push_back("play");
    // A second Play must not move startedAt_, or the position would jump back.
    if (!loaded_ || playing_) return;
    out.tunes.push_back({TuneCommand::Kind::Play, {}});
    playing_ = true;
    startedAt_ = now;
}

int64_t MediaPlayer::Position(uint64_t now) const {
    if (!loaded_) return 0;
    if (!playing_) return pausedAt_;
    // With pausedAt_ 0 and a start at 5000, a clock of 5250 gives 250.
    return pausedAt_ + static_cast<int64_t>(now - startedAt_);
}

void MediaPlayer::Rewind(FrameOutput& out, uint64_t now) {
    out.music.push_back("rewind");
    if (!loaded_) return;
    out.tunes.push_back({TuneCommand::Kind::Rewind, {}});
    pausedAt_ = 0;
    startedAt_ = now;
}

}  // namespace pekorin
