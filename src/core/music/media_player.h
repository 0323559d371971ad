// The hidden media player that plays the background tunes: Open, Play, Position,
// Length and Rewind, all in milliseconds. The machine makes the sound, told by the step's
// tune commands; the length comes from the MIDI file itself and the position from the time
// since the tune was started.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "machine/frame_output.h"

namespace pekorin {

class MediaPlayer {
  public:
    // The data folder that the tunes' names are relative to, with its separator. Where it
    // lies is the machine's business: nothing of the game's own depends on it.
    std::string Folder;
    // The tune, relative to the folder, as the trace names it.
    std::string LogName;
    std::string FileName() const { return Folder + LogName; }

    // Reads the tunes (names relative to Folder) once, before the first step, so that no
    // step reads a file and a game hears the same answer with or without a sound device.
    void LearnTunes(const std::vector<std::string>& names);

    // Loads FileName in place of the tune before. A tune that is missing or cannot be
    // played is reported once on standard error; the player then stays silent.
    void Open(FrameOutput& out);
    // Starts playing from the current position; now is the machine's clock.
    void Play(FrameOutput& out, uint64_t now);
    // Milliseconds since the start of the tune; 0 while nothing is loaded.
    int64_t Position(uint64_t now) const;
    // Playing time of the loaded tune; 0 while nothing is loaded.
    int64_t Length() const { return lengthMs_; }
    // Back to the start; a playing tune plays on from there.
    void Rewind(FrameOutput& out, uint64_t now);
    bool Loaded() const { return loaded_; }
    bool Playing() const { return playing_; }

    bool operator==(const MediaPlayer&) const = default;

    // What a snapshot keeps of the player: the tune files are read again by the game it is
    // loaded into.
    template <typename Visitor>
    void VisitFields(Visitor& v) {
        v("LogName", LogName);
        v("loaded", loaded_);
        v("lengthMs", lengthMs_);
        v("playing", playing_);
        v("startedAt", startedAt_);
        v("pausedAt", pausedAt_);
        v("reported", reported_);
    }

  private:
    struct TuneFile {
        bool readable = false;
        int64_t lengthMs = -1;  // -1: not a Standard MIDI File
        bool operator==(const TuneFile&) const = default;
    };

    void ReportOnce(FrameOutput& out, const std::string& why);

    std::map<std::string, TuneFile> files_;  // by LogName
    bool loaded_ = false;
    int64_t lengthMs_ = 0;
    bool playing_ = false;
    uint64_t startedAt_ = 0;          // the clock when playing last started or was rewound
    int64_t pausedAt_ = 0;            // position when playing last started or was rewound
    std::set<std::string> reported_;  // by LogName
};

// Length in milliseconds of a Standard MIDI File, from its events and tempo changes.
// Returns -1 when the bytes are not a readable MIDI file.
int64_t MidiLengthMs(const std::vector<uint8_t>& bytes);

}  // namespace pekorin
