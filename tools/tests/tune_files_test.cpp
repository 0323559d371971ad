// The background tunes: well-formed Standard MIDI Files that loop cleanly.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "asset_io.h"

namespace {

using asset_test::be16;
using asset_test::be32;

// Times are absolute ticks from the start of the track, not the deltas stored in the file.
struct Note {
    int channel, pitch;
    uint32_t on, off;
};

struct Song {
    int format = -1;
    int division = 0;
    // Shared by all tracks and ordered by tick, which secondsAt relies on; a second tempo at the
    // same tick replaces the first.
    std::map<uint32_t, uint32_t> tempos;  // tick -> microseconds a quarter
    std::vector<uint32_t> trackEnds;
    std::vector<Note> notes;
    std::set<int> programmedChannels;
    std::pair<int, int> meter = {4, 4};
};

// Seven bits a byte, highest first, with the top bit set while more follow: 0x81 0x48 is 1 * 128 +
// 72 = 200. Moves the caller's position past the number, and throws after four bytes without an
// end.
uint32_t readVarLen(const std::vector<uint8_t>& b, size_t& at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t byte = b.at(at++);
        v = (v << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) return v;
    }
    throw std::runtime_error("variable-length number too long");
}

// Walks the file once from front to back and throws at the first thing out of place, so a returned
// Song comes from a file whose chunk lengths and note pairs all matched.
Song parse(const std::vector<uint8_t>& b) {
    Song song;
    if (asset_test::tag(b, 0) != "MThd" || be32(b, 4) != 6) throw std::runtime_error("no MThd");
    song.format = int(be16(b, 8));
    const uint32_t tracks = be16(b, 10);
    song.division = int(be16(b, 12));
    size_t at = 14;
    for (uint32_t t = 0; t < tracks; ++t) {
        if (asset_test::tag(b, at) != "MTrk") throw std::runtime_error("no MTrk");
        const size_t end = at + 8 + be32(b, at + 4);
        at += 8;
        // Tracks play side by side, so the clock, running status and open notes start afresh in
        // each.
        uint32_t tick = 0;
        uint8_t status = 0;
        bool ended = false;
        std::map<std::pair<int, int>, uint32_t> sounding;
        while (at < end && !ended) {
            tick += readVarLen(b, at);
            // Running status: a byte with the top bit clear is already data for the previous
            // status, so it is left unread here.
            if (b.at(at) & 0x80) status = b.at(at++);
            if (status == 0xFF) {
                const uint8_t type = b.at(at++);
                const uint32_t len = readVarLen(b, at);
                // The tempo is a 24-bit big-endian number: 07 A1 20 is 500000 microseconds a
                // quarter, or 120 beats a minute.
                if (type == 0x51) song.tempos[tick] = uint32_t(b.at(at)) << 16 | be16(b, at + 1);
                // The lower figure is stored as a power of two, so 6 and 3 mean 6/8.
                if (type == 0x58) song.meter = {b.at(at), 1 << b.at(at + 1)};
                if (type == 0x2F) {
                    ended = true;
                    song.trackEnds.push_back(tick);
                }
                at += len;
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                at += readVarLen(b, at);
                continue;
            }
            const int kind = status & 0xF0, channel = status & 0x0F;
            const int data1 = b.at(at++);
            // Program change and channel pressure carry one data byte; reading a second would put
            // the rest of the track out of step.
            const int data2 = (kind == 0xC0 || kind == 0xD0) ? 0 : b.at(at++);
            if (kind == 0xC0) song.programmedChannels.insert(channel);
            const bool on = kind == 0x90 && data2 > 0;
            // A note-on with velocity 0 counts as a release, as MIDI defines it.
            const bool off = kind == 0x80 || (kind == 0x90 && data2 == 0);
            if (on) {
                if (sounding.count({channel, data1})) throw std::runtime_error("note struck twice");
                sounding[{channel, data1}] = tick;
            } else if (off) {
                auto it = sounding.find({channel, data1});
                if (it == sounding.end()) throw std::runtime_error("note off without note on");
                song.notes.push_back({channel, data1, it->second, tick});
                sounding.erase(it);
            }
        }
        // Catches a missing end-of-track as well as a chunk length that disagrees with where the
        // events stop.
        if (!ended || at != end) throw std::runtime_error("track does not end with end-of-track");
        if (!sounding.empty()) throw std::runtime_error("note left sounding");
    }
    if (at != b.size()) throw std::runtime_error("trailing bytes");
    return song;
}

// Adds up the stretches between tempo changes, using MIDI's default of 500000 until the first one.
// At 480 ticks a quarter, 960 ticks of that come to 1 second.
double secondsAt(const Song& song, uint32_t tick) {
    double seconds = 0;
    uint32_t last = 0, micros = 500000;
    for (const auto& [at, tempo] : song.tempos) {
        if (at >= tick) break;
        seconds += double(at - last) * micros / 1e6 / song.division;
        last = at;
        micros = tempo;
    }
    return seconds + double(tick - last) * micros / 1e6 / song.division;
}

TEST(TuneFiles, AreLoopableSongsOfTheRightPace) {
    const struct {
        const char* file;
        double minBpm, maxBpm;
    } cases[] = {{"menu.mid", 80, 100}, {"vs.mid", 130, 150}, {"non.mid", 160, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Song song;
        ASSERT_NO_THROW(song =
                            parse(asset_test::readBytes(asset_test::assetRoot() / "bgm" / c.file)));
        EXPECT_EQ(song.format, 1);
        ASSERT_GT(song.division, 0);
        ASSERT_FALSE(song.tempos.empty());
        EXPECT_EQ(song.tempos.begin()->first, 0u) << "tempo set from the start";
        for (const auto& [tick, micros] : song.tempos) {
            const double bpm = 60e6 / micros;
            EXPECT_GE(bpm, c.minBpm);
            EXPECT_LE(bpm, c.maxBpm);
        }

        uint32_t end = 0;
        // Tracks may end at different ticks; the longest sets the length of the loop.
        for (uint32_t e : song.trackEnds) end = std::max(end, e);
        const double seconds = secondsAt(song, end);
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 90.0);
        // Ticks in a bar: four quarters make a whole note, scaled by the meter. At 480 ticks a
        // quarter, 6/8 gives 480 * 4 * 6 / 8 = 1440.
        const uint32_t bar = uint32_t(song.division * 4 * song.meter.first / song.meter.second);
        EXPECT_EQ(end % bar, 0u) << "the loop point is on a bar line";

        std::set<int> channels;
        uint32_t lastRelease = 0;
        for (const Note& n : song.notes) {
            channels.insert(n.channel);
            lastRelease = std::max(lastRelease, n.off);
        }
        EXPECT_LT(lastRelease, end) << "every note has ended before the loop";
        EXPECT_TRUE(channels.count(9)) << "drums";
        EXPECT_GE(channels.size(), 3u) << "melody, bass and drums at least";
        for (int ch : channels) {
            // Channel 9, counted from 0, is the percussion channel in General MIDI and needs no
            // program change.
            if (ch == 9) continue;
            EXPECT_TRUE(song.programmedChannels.count(ch))
                << "channel " << ch << " has no instrument";
        }
    }
}

}  // namespace
