// The hidden media player that plays the background tunes: Open, Play, Position,
// Length and Rewind, all in milliseconds. The platform makes the sound; the length comes
// from the MIDI file itself and the position from the time since the tune was started.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace pekorin {

class Platform;

class MediaPlayer {
  public:
    explicit MediaPlayer(Platform& platform, std::vector<std::string>* log = nullptr)
        : platform_(platform), log_(log) {}

    // The data folder that the tunes' names are relative to, with its separator.
    std::string Folder;
    // FileName is the full path; LogName is how the command appears in the trace.
    std::string FileName;
    std::string LogName;

    // Loads FileName in place of the tune before. A tune that is missing or cannot be
    // played is reported once on standard error; the player then stays silent.
    void Open();
    // Starts playing from the current position.
    void Play();
    // Milliseconds since the start of the tune; 0 while nothing is loaded.
    int64_t Position();
    // Playing time of the loaded tune; 0 while nothing is loaded.
    int64_t Length() const { return lengthMs_; }
    // Back to the start; a playing tune plays on from there.
    void Rewind();
    bool Loaded() const { return loaded_; }

  private:
    void Note(const std::string& command);
    void ReportOnce(const std::string& why);

    Platform& platform_;
    std::vector<std::string>* log_;
    bool loaded_ = false;
    int64_t lengthMs_ = 0;
    bool playing_ = false;
    uint64_t startedAt_ = 0;  // NowMs when playing last started or was rewound
    int64_t pausedAt_ = 0;    // position when playing last started or was rewound
    std::set<std::string> reported_;
};

// Length in milliseconds of a Standard MIDI File, from its events and tempo changes.
// Returns -1 when the bytes are not a readable MIDI file.
int64_t MidiLengthMs(const std::vector<uint8_t>& bytes);

}  // namespace pekorin
