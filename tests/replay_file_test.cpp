/*
 * Checks that a replay survives being written as text and read back, and that a damaged text is
 * refused with the number of the offending line. Both tests start from the one replay that Sample
 * builds. The first compares it field by field after the round trip; the second spoils its text in
 * one place for each case and looks for the expected complaint.
 */
#include "platform/replay_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pekorin {
namespace {

// Fills the replay with values at the edges: the largest 32-bit seed, a rank file of 258 bytes and
// a level file that is missing. One parser reads all the lines, and each must be valid, because
// its event is taken without a check.
Replay Sample() {
    Replay r;
    r.gameVersion = "1.2.3";
    r.seed = 4294967295u;
    // Every byte value, line ends and a NUL: the files are carried byte for byte.
    std::string bytes = "\r\n";
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    r.rankFile = bytes;
    r.levelFile = std::nullopt;
    ScriptParser parser("sample");
    for (const char* line : {"1 cursor -1000 -1000", "2 key Enter down", "2 press 10 20 right",
                             "3 click joyButton2", "3 shortcut ctrl+z", "4 track Hand1 7",
                             "5 pad 1 0 65535 4294967295", "6 pad 2 off", "7 close"})
        r.events.push_back(*parser.Next(line).event);
    return r;
}

TEST(ReplayFile, ReadsBackWhatItWrites) {
    const Replay written = Sample();
    Replay read;
    std::string error;
    ASSERT_TRUE(ReadReplay(ReplayText(written), "r.pkreplay", read, error)) << error;
    EXPECT_EQ(read.gameVersion, written.gameVersion);
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.rankFile, written.rankFile);
    EXPECT_EQ(read.levelFile, std::nullopt);
    ASSERT_EQ(read.events.size(), written.events.size());
    for (size_t i = 0; i < read.events.size(); ++i) {
        EXPECT_EQ(ScriptLine(read.events[i]), ScriptLine(written.events[i]));
        EXPECT_EQ(read.events[i].command, written.events[i].command);
    }
    // Shorter files pad their base64 differently.
    for (const std::string bytes : {"", "a", "ab", "abc", "abcd"}) {
        Replay small = written;
        // Length 1 needs two padding signs, length 2 one and length 3 none. The empty file must
        // come back as present and empty, not as missing.
        small.levelFile = bytes;
        ASSERT_TRUE(ReadReplay(ReplayText(small), "r", read, error)) << error;
        EXPECT_EQ(read.levelFile, bytes);
    }
}

TEST(ReplayFile, RefusesADamagedFileNamingItsLine) {
    const std::string good = ReplayText(Sample());
    // Steps over number - 1 line ends and swaps the text up to the next one, so the number of
    // lines stays the same.
    const auto replaceLine = [&](int number, const std::string& with) {
        std::string text = good;
        size_t start = 0;
        for (int n = 1; n < number; ++n) start = text.find('\n', start) + 1;
        return text.replace(start, text.find('\n', start) - start, with);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* complaint;
    };
    const Case cases[] = {
        {"cut short before the close", good.substr(0, good.rfind("7 close")),
         "r:14: the replay ends before its close"},
        {"cut inside the header", good.substr(0, good.find("seed")),
         "r:2: the file ends before its seed line"},
        {"not a replay", "hello\n" + good, "r:1: expected the pkreplay line"},
        {"a newer format", replaceLine(1, "pkreplay 2"),
         "r:1: written in replay format 2 by a newer game"},
        {"bad base64", replaceLine(4, "rank-txt abc!"), "r:4: the rank-txt line is not base64"},
        {"base64 cut short", replaceLine(4, "rank-txt QUJD="),
         "r:4: the rank-txt line is not base64"},
        {"a seed out of range", replaceLine(3, "seed 4294967296"), "r:3: the seed is not a number"},
        {"events out of order", replaceLine(11, "1 track Hand1 7"),
         "r:11: expected a frame number of at least 3"},
        {"an event after the close", good + "8 nop\n", "r:16: an event after the close"},
        {"a malformed event", replaceLine(8, "2 key Enter pressed"), "r:8: expected down or up"},
    };
    for (const Case& c : cases) {
        Replay read;
        std::string error;
        EXPECT_FALSE(ReadReplay(c.text, "r", read, error)) << c.what;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace pekorin
