// Builds small Standard MIDI Files byte by byte for tests of the music code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pekorin::testing {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& out, std::initializer_list<uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

inline void AppendBigEndian(Bytes& out, uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

inline void AppendVariableLength(Bytes& out, uint32_t value) {
    Bytes groups{static_cast<uint8_t>(value & 0x7F)};
    while (value >>= 7) groups.insert(groups.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
    out.insert(out.end(), groups.begin(), groups.end());
}

// One track's events; each call takes the ticks since the event before.
class Track {
  public:
    Track& Event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
        AppendVariableLength(bytes_, delta);
        Append(bytes_, bytes);
        return *this;
    }
    Track& Tempo(uint32_t delta, uint32_t microsPerQuarter) {
        AppendVariableLength(bytes_, delta);
        Append(bytes_, {0xFF, 0x51, 0x03});
        AppendBigEndian(bytes_, microsPerQuarter, 3);
        return *this;
    }
    // Bytes as they are, without a delta in front.
    Track& Raw(std::initializer_list<uint8_t> bytes) {
        Append(bytes_, bytes);
        return *this;
    }
    Track& End(uint32_t delta) { return Event(delta, {0xFF, 0x2F, 0x00}); }

    Bytes Chunk() const {
        Bytes out{'M', 'T', 'r', 'k'};
        AppendBigEndian(out, static_cast<uint32_t>(bytes_.size()), 4);
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        return out;
    }

  private:
    Bytes bytes_;
};

inline Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
    Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    AppendBigEndian(out, format, 2);
    AppendBigEndian(out, tracks, 2);
    AppendBigEndian(out, division, 2);
    return out;
}

inline Bytes MidiFile(uint16_t format, uint16_t division, const std::vector<Track>& tracks) {
    Bytes out = Header(format, static_cast<uint16_t>(tracks.size()), division);
    for (const Track& t : tracks) {
        const Bytes chunk = t.Chunk();
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

// One note held for `quarters` quarter notes at 120 beats a minute: 500 ms a quarter.
inline Bytes SimpleTune(uint32_t quarters) {
    constexpr uint16_t kDivision = 480;
    return MidiFile(
        0, kDivision,
        {Track().Event(0, {0x90, 60, 100}).Event(quarters * kDivision, {0x80, 60, 0}).End(0)});
}

}  // namespace pekorin::testing
