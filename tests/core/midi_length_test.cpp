#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "midi_builder.h"
#include "music/media_player.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::MidiFile;
using testing::Track;

struct LengthCase {
    const char* name;
    Bytes file;
    int64_t expectedMs;
};

TEST(MidiLength, FollowsTicksAndTempoChanges) {
    const std::vector<LengthCase> cases = {
        // No tempo event: 120 beats a minute. Two quarters of 480 ticks = 1000 ms.
        {"default tempo", testing::SimpleTune(2), 1000},
        // 960 ticks at 0.5 s a quarter (1000 ms), then the tempo doubles: 1440 ticks at
        // 0.25 s a quarter (750 ms).
        {"tempo change mid-way",
         MidiFile(0, 480,
                  {Track()
                       .Tempo(0, 500000)
                       .Event(0, {0x90, 60, 100})
                       .Event(960, {0x80, 60, 0})
                       .Tempo(0, 250000)
                       .Event(0, {0x90, 62, 100})
                       .Event(1440, {0x80, 62, 0})
                       .End(0)}),
         1750},
        // The tempo map lives in the first track and governs the others; the longest
        // track decides. 96 ticks at 0.6 s (600 ms) + 288 ticks at 0.3 s (900 ms).
        {"format 1 with a tempo track",
         MidiFile(1, 96,
                  {Track().Tempo(0, 600000).Tempo(96, 300000).End(0),
                   Track()
                       .Event(0, {0xC0, 5})
                       .Event(0, {0x90, 60, 100})
                       .Event(100, {60, 0})  // running status
                       .Event(0, {64, 100})
                       .Event(284, {0x80, 64, 0})
                       .End(0),
                   Track()
                       .Event(10, {0xF0, 0x03, 0x7E, 0x7F, 0xF7})  // sysex
                       .Event(0, {0xFF, 0x01, 0x02, 'h', 'i'})     // text
                       .End(190)}),
         1500},
        // The end-of-track event counts even after the last note.
        {"end of track after silence",
         MidiFile(0, 480, {Track().Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 0}).End(480)}),
         1000},
        // One tick of three to a quarter: 166.67 ms rounds up, two ticks 333.33 rounds down.
        {"rounds up", MidiFile(0, 3, {Track().End(1)}), 167},
        {"rounds down", MidiFile(0, 3, {Track().End(2)}), 333},
        // A delta of three bytes: 200000 ticks of 1000 a quarter = 200 quarters = 100 s.
        {"long delta", MidiFile(0, 1000, {Track().End(200000)}), 100000},
        // Ten hours at the slowest tempo: 36000 quarters of 16.777215 s.
        {"slowest tempo", MidiFile(0, 1, {Track().Tempo(0, 0xFFFFFF).End(36000)}), 603979740},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MidiLengthMs(c.file), c.expectedMs);
    }
}

TEST(MidiLength, SkipsChunksItDoesNotKnow) {
    Bytes file = testing::Header(0, 1, 480);
    Bytes extra{'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 0xAA, 0xBB};
    file.insert(file.end(), extra.begin(), extra.end());
    const Bytes track = Track().End(960).Chunk();
    file.insert(file.end(), track.begin(), track.end());
    EXPECT_EQ(MidiLengthMs(file), 1000);
}

TEST(MidiLength, RejectsWhatIsNotAPlayableMidiFile) {
    const Bytes good = testing::SimpleTune(2);
    Bytes truncated(good.begin(), good.end() - 3);
    Bytes wrongMagic = good;
    wrongMagic[0] = 'R';
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"not MIDI", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E', 0, 0}},
        {"wrong magic", wrongMagic},
        {"truncated track", truncated},
        {"SMPTE division", MidiFile(0, 0xE728, {Track().End(10)})},
        {"division zero", MidiFile(0, 0, {Track().End(10)})},
        {"format 2", MidiFile(2, 480, {Track().End(10)})},
        {"no track", testing::Header(0, 0, 480)},
        {"data byte without status", MidiFile(0, 480, {Track().Event(0, {60, 100}).End(0)})},
        {"short note event", MidiFile(0, 480, {Track().Event(0, {0x90, 60})})},
        {"delta longer than four bytes",
         MidiFile(0, 480, {Track().Raw({0x80, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x2F, 0x00})})},
        {"system status in a track", MidiFile(0, 480, {Track().Event(0, {0xF2, 1, 2}).End(0)})},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MidiLengthMs(bytes), -1);
    }
}

// The tunes that ship with the game: their length is their bars at their tempo, which
// the loop check relies on to rewind at the right moment.
TEST(MidiLength, ShippedTunesLastTheirBarsAtTheirTempo) {
    struct Tune {
        const char* name;
        int bars;
        int bpm;
    };
    const Tune tunes[] = {{"menu.mid", 24, 90}, {"vs.mid", 32, 140}, {"non.mid", 32, 170}};
    const fs::path bgm = fs::path(PEKORIN_SOURCE_DIR) / "assets" / "bgm";
    for (const Tune& tune : tunes) {
        SCOPED_TRACE(tune.name);
        std::ifstream in(bgm / tune.name, std::ios::binary);
        ASSERT_TRUE(in) << "missing " << (bgm / tune.name);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const double expectedMs = tune.bars * 4 * 60000.0 / tune.bpm;
        EXPECT_NEAR(static_cast<double>(MidiLengthMs(bytes)), expectedMs, 0.5);
    }
}

}  // namespace
}  // namespace pekorin
