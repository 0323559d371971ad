/*
 * Computes a tune's playing time from the chunks of a Standard MIDI File. MidiLengthMs checks the
 * header and hands each MTrk chunk to ReadTrack, which returns the track's last tick and adds to
 * one shared list of tempo changes. ScaledMicros then converts the latest tick of the tracks. That
 * has to wait for the last track, since a tempo change in one track applies to them all. Time
 * stays multiplied by the division until the end, so rounding happens once.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "music/media_player.h"

namespace pekorin {

namespace {

constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note: 120 beats a minute

// The tick counts from the start of the track, not from the event before, so changes from several
// tracks can be sorted together.
struct TempoChange {
    uint64_t tick;
    uint32_t microsPerQuarter;
};

// Reads big-endian numbers and variable-length quantities; every read checks the bounds.
class Bytes {
  public:
    Bytes(const uint8_t* begin, const uint8_t* end) : p_(begin), end_(end) {}

    bool AtEnd() const { return p_ == end_; }
    size_t Left() const { return static_cast<size_t>(end_ - p_); }
    const uint8_t* Here() const { return p_; }

    std::optional<uint32_t> Number(int size) {
        if (Left() < static_cast<size_t>(size)) return std::nullopt;
        uint32_t value = 0;
        // The bytes 07 A1 20 become 0x07A120, which is 500000.
        for (int i = 0; i < size; ++i) value = (value << 8) | *p_++;
        return value;
    }
    std::optional<uint32_t> VariableLength() {
        uint32_t value = 0;
        // Seven bits a byte, high bit set while more follow: 81 48 gives 1 * 128 + 72 = 200. A
        // fourth byte that still asks for more is refused.
        for (int i = 0; i < 4; ++i) {
            if (AtEnd()) return std::nullopt;
            const uint8_t b = *p_++;
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return value;
        }
        return std::nullopt;
    }
    bool Skip(size_t n) {
        // Compares lengths instead of advancing first, so p_ never passes end_ even for a huge n.
        if (Left() < n) return false;
        p_ += n;
        return true;
    }
    std::optional<uint8_t> Peek() const {
        if (AtEnd()) return std::nullopt;
        return *p_;
    }

  private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// Walks one track; returns the tick of its last event and collects its tempo changes.
std::optional<uint64_t> ReadTrack(Bytes track, std::vector<TempoChange>& tempos) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!track.AtEnd()) {
        const std::optional<uint32_t> delta = track.VariableLength();
        const std::optional<uint8_t> first = track.Peek();
        if (!delta || !first) return std::nullopt;
        tick += *delta;
        uint8_t status = *first;
        if (status & 0x80) {
            track.Skip(1);
        } else if (running == 0) {
            return std::nullopt;  // a data byte with no status to repeat
        } else {
            // Running status: this byte is already the event's first data byte, so it is left
            // unread for the skip below.
            status = running;
        }
        if (status < 0xF0) {
            running = status;
            const uint8_t kind = status & 0xF0;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            if (!track.Skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2)) return std::nullopt;
        } else if (status == 0xF0 || status == 0xF7) {
            // Cancels running status, so a data byte right after this event fails the track.
            running = 0;
            const std::optional<uint32_t> size = track.VariableLength();
            if (!size || !track.Skip(*size)) return std::nullopt;
        } else if (status == 0xFF) {
            running = 0;
            const std::optional<uint32_t> type = track.Number(1);
            const std::optional<uint32_t> size = track.VariableLength();
            if (!type || !size || track.Left() < *size) return std::nullopt;
            if (*type == 0x51 && *size == 3) {
                // A second reader over the payload leaves track where it is, so the skip below
                // passes the payload exactly once. The size test guarantees that Number(3) has a
                // value.
                Bytes data(track.Here(), track.Here() + 3);
                tempos.push_back({tick, *data.Number(3)});
            }
            track.Skip(*size);
            // Bytes after this event are ignored; a track that simply runs out without it is
            // accepted as well.
            if (*type == 0x2F) break;  // end of track
        } else {
            return std::nullopt;
        }
    }
    return tick;
}

// Microseconds × division up to `tick`, through the tempo map.
unsigned __int128 ScaledMicros(std::vector<TempoChange> tempos, uint64_t tick) {
    // Stable, so of several changes at one tick the last one collected wins; those before it cover
    // zero ticks and add nothing.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    unsigned __int128 total = 0;
    uint64_t at = 0;
    uint32_t tempo = kDefaultTempo;
    for (const TempoChange& change : tempos) {
        // A change at or past the end affects no time, and the sort puts all later ones there too.
        if (change.tick >= tick) break;
        total += static_cast<unsigned __int128>(change.tick - at) * tempo;
        at = change.tick;
        tempo = change.microsPerQuarter;
    }
    total += static_cast<unsigned __int128>(tick - at) * tempo;
    return total;
}

}  // namespace

int64_t MidiLengthMs(const std::vector<uint8_t>& bytes) {
    Bytes file(bytes.data(), bytes.data() + bytes.size());
    // Fourteen bytes hold the tag, the size and three 2-byte fields, so the first Number below can
    // be dereferenced; the headerSize test covers the rest.
    if (bytes.size() < 14 || std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) !=
                                 std::string_view("MThd"))
        return -1;
    file.Skip(4);
    const uint32_t headerSize = *file.Number(4);
    if (headerSize < 6 || file.Left() < headerSize) return -1;
    const uint32_t format = *file.Number(2);
    file.Number(2);  // the track count; the chunks themselves are what counts
    const uint32_t division = *file.Number(2);
    // A header may be longer than the six bytes read here; the first chunk starts after all of it.
    file.Skip(headerSize - 6);
    // Format 2 holds independent patterns, and SMPTE time codes are not beats: neither
    // has one playing length that a tempo map gives.
    if (format > 1 || division == 0 || (division & 0x8000)) return -1;

    std::vector<TempoChange> tempos;
    uint64_t lastTick = 0;
    bool anyTrack = false;
    // Fewer than eight bytes left cannot hold a chunk header and are ignored.
    while (file.Left() >= 8) {
        const uint8_t* id = file.Here();
        file.Skip(4);
        const uint32_t size = *file.Number(4);
        if (file.Left() < size) return -1;
        if (std::string_view(reinterpret_cast<const char*>(id), 4) == "MTrk") {
            const std::optional<uint64_t> end =
                ReadTrack(Bytes(file.Here(), file.Here() + size), tempos);
            if (!end) return -1;
            lastTick = std::max(lastTick, *end);
            anyTrack = true;
        }
        // ReadTrack worked on its own reader, so file still stands at the chunk's data. Chunks of
        // other kinds are passed over here too.
        file.Skip(size);
    }
    if (!anyTrack) return -1;
    const unsigned __int128 perMs = static_cast<unsigned __int128>(division) * 1000;
    // Adding half of perMs rounds to the nearest millisecond. With division 480, 960 ticks at the
    // default tempo give 480000000 / 480000 = 1000.
    return static_cast<int64_t>((ScaledMicros(tempos, lastTick) + perMs / 2) / perMs);
}

}  // namespace pekorin
