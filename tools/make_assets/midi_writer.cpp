/*
 * Collects MIDI events per track and turns them into the bytes of a Standard MIDI File. The
 * MidiTrack methods append finished messages with absolute ticks, in whatever order they are
 * called. encodeSmf() then sorts a copy of each track, changes the ticks into distances from the
 * previous event and wraps the result in a chunk that starts with its length.
 */
#include "midi_writer.h"

#include <algorithm>
#include <stdexcept>

namespace art {
namespace {

// Most significant byte first, as the file format wants.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// Seven bits per byte, with the top bit set on all but the last. The groups come out of v lowest
// first, so they are buffered and written backwards: 200 becomes 0x81 0x48, and 0 still yields one
// byte. Five bytes are enough for 32 bits.
void putVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = uint8_t(v & 0x7F);
    while ((v >>= 7) != 0) buf[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n > 0) out.push_back(buf[--n]);
}

void putMeta(std::vector<uint8_t>& out, uint8_t type, const std::vector<uint8_t>& data) {
    out.push_back(0xFF);
    out.push_back(type);
    putVarLen(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// Offs before other events at one tick, so a note ending where the next begins
// does not cut the new one short.
int orderAt(const MidiEvent& e) {
    // Tested before the mask, which would turn 0xFF into 0xF0 and sort meta events last. Programs
    // and controllers rank ahead of note-ons, so a note starts with its sound already set.
    if (e.bytes[0] == 0xFF) return 0;
    const uint8_t kind = e.bytes[0] & 0xF0;
    if (kind == 0x80) return 1;
    if (kind == 0xC0 || kind == 0xB0) return 2;
    return 3;
}

}  // namespace

void MidiTrack::programChange(uint32_t tick, int channel, int program) {
    events.push_back({tick, {uint8_t(0xC0 | channel), uint8_t(program)}});
}

void MidiTrack::controller(uint32_t tick, int channel, int number, int value) {
    events.push_back({tick, {uint8_t(0xB0 | channel), uint8_t(number), uint8_t(value)}});
}

void MidiTrack::note(uint32_t tick, uint32_t length, int channel, int pitch, int velocity) {
    // With a zero length, sorting would put the note's off ahead of its on and leave it sounding.
    if (pitch < 0 || pitch > 127 || length == 0) throw std::runtime_error("bad note");
    events.push_back({tick, {uint8_t(0x90 | channel), uint8_t(pitch), uint8_t(velocity)}});
    events.push_back({tick + length, {uint8_t(0x80 | channel), uint8_t(pitch), uint8_t(0)}});
}

void MidiTrack::tempo(uint32_t tick, int beatsPerMinute) {
    // Microseconds per quarter note, stored in three bytes: 120 gives 500000. Below 4 beats per
    // minute the value no longer fits.
    const uint32_t micros = 60000000u / uint32_t(beatsPerMinute);
    events.push_back(
        {tick, {0xFF, 0x51, 0x03, uint8_t(micros >> 16), uint8_t(micros >> 8), uint8_t(micros)}});
}

void MidiTrack::timeSignature(uint32_t tick, int numerator, int denominator) {
    // The file stores the denominator as a power of two, so 8 becomes 3.
    uint8_t power = 0;
    while ((1 << power) < denominator) ++power;
    events.push_back({tick, {0xFF, 0x58, 0x04, uint8_t(numerator), power, 24, 8}});
}

std::vector<uint8_t> encodeSmf(int ticksPerQuarter, const std::vector<MidiTrack>& tracks,
                               uint32_t endTick) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    put32(out, 6);
    out.push_back(0);
    out.push_back(1);
    out.push_back(uint8_t(tracks.size() >> 8));
    out.push_back(uint8_t(tracks.size()));
    out.push_back(uint8_t(ticksPerQuarter >> 8));
    out.push_back(uint8_t(ticksPerQuarter));

    for (const MidiTrack& track : tracks) {
        std::vector<MidiEvent> events = track.events;
        // Stable, so events of equal tick and rank keep the order in which they were added.
        std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
            if (a.tick != b.tick) return a.tick < b.tick;
            return orderAt(a) < orderAt(b);
        });
        std::vector<uint8_t> body;
        if (!track.name.empty()) {
            putVarLen(body, 0);
            putMeta(body, 0x03, std::vector<uint8_t>(track.name.begin(), track.name.end()));
        }
        uint32_t now = 0;
        for (const MidiEvent& e : events) {
            // This also keeps endTick - now from wrapping around after the loop. An event exactly
            // at endTick is allowed.
            if (e.tick > endTick) throw std::runtime_error("event after the end of the tune");
            putVarLen(body, e.tick - now);
            now = e.tick;
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        }
        putVarLen(body, endTick - now);
        putMeta(body, 0x2F, {});

        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        put32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

}  // namespace art
