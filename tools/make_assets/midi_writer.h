#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct MidiEvent {
    uint32_t tick;
    std::vector<uint8_t> bytes;  // status byte and data, or FF type length data for meta events
};

struct MidiTrack {
    std::string name;
    std::vector<MidiEvent> events;

    void programChange(uint32_t tick, int channel, int program);
    void controller(uint32_t tick, int channel, int number, int value);
    // Note off comes first among events at the same tick, so a repeated pitch is struck again.
    void note(uint32_t tick, uint32_t length, int channel, int pitch, int velocity);
    void tempo(uint32_t tick, int beatsPerMinute);
    void timeSignature(uint32_t tick, int numerator, int denominator);
};

// A format 1 Standard MIDI File; every track ends with end-of-track at endTick.
std::vector<uint8_t> encodeSmf(int ticksPerQuarter, const std::vector<MidiTrack>& tracks,
                               uint32_t endTick);

}  // namespace art
