#include "music/media_player.h"

#include <optional>

#include "machine/platform.h"
#include "os/report.h"
#include "os/whole_file.h"

namespace pekorin {

namespace {

constexpr size_t kLargestTune = 16 << 20;

}  // namespace

void MediaPlayer::Note(const std::string& command) {
    if (log_) log_->push_back(command);
}

void MediaPlayer::ReportOnce(const std::string& why) {
    if (!reported_.insert(FileName).second) return;
    Report("music: " + FileName + ": " + why + "; playing on without it");
}

void MediaPlayer::Open() {
    Note("open " + LogName);
    loaded_ = false;
    playing_ = false;
    lengthMs_ = 0;
    pausedAt_ = 0;
    const Result<std::string> file = ReadWholeFile(FileName, kLargestTune);
    const int64_t length =
        file ? MidiLengthMs(std::vector<uint8_t>(file->begin(), file->end())) : -1;
    // The platform is asked even for a file we cannot use, so that the tune before stops.
    const bool opened = platform_.MusicOpen(FileName);
    if (!file) return ReportOnce("cannot be read");
    if (length < 0) return ReportOnce("not a Standard MIDI File");
    if (!opened) return ReportOnce("cannot be played");
    loaded_ = true;
    lengthMs_ = length;
}

void MediaPlayer::Play() {
    Note("play");
    if (!loaded_ || playing_) return;
    platform_.MusicPlay();
    playing_ = true;
    startedAt_ = platform_.NowMs();
}

int64_t MediaPlayer::Position() {
    if (!loaded_) return 0;
    if (!playing_) return pausedAt_;
    return pausedAt_ + static_cast<int64_t>(platform_.NowMs() - startedAt_);
}

void MediaPlayer::Rewind() {
    Note("rewind");
    if (!loaded_) return;
    platform_.MusicRewind();
    pausedAt_ = 0;
    startedAt_ = platform_.NowMs();
}

}  // namespace pekorin
