// The hidden media player that plays the background tunes: Open, Play, Position,
// Length and Rewind, all in milliseconds. The platform makes the sound; the length comes
// from the MIDI file itself and the position from the time since the tune was started.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pekorin {

class Platform;

class MediaPlayer {
  public:
    explicit MediaPlayer(Platform& platform, std::vector<std::string>* log = nullptr)
        : platform_(platform), log_(log) {}

    // FileName is the full path; logName is how the command appears in the trace.
    std::string FileName;
    std::string LogName;

    void Open();
    void Play();
    int64_t Position();
    int64_t Length() const { return lengthMs_; }
    void Rewind();

    void SetLog(std::vector<std::string>* log) { log_ = log; }

  private:
    Platform& platform_;
    std::vector<std::string>* log_;
    int64_t lengthMs_ = 0;
    bool playing_ = false;
    uint64_t startedAt_ = 0;  // NowMs when the current run from position 0 began
    int64_t pausedAt_ = 0;    // position while not playing
    bool reportedFailure_ = false;
};

// Length in milliseconds of a Standard MIDI File, from its events and tempo changes.
// Returns -1 when the bytes are not a readable MIDI file.
int64_t MidiLengthMs(const std::vector<uint8_t>& bytes);

}  // namespace pekorin
