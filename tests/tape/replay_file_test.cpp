#include "tape/replay_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "events_of.h"
#include "runner/recording.h"

namespace pekorin {
namespace {

using testing::EventsOf;

Replay Sample() {
    Replay r;
    r.gameVersion = "1.2.3";
    r.rulesVersion = 7;
    r.seed = 4294967295u;
    // Every byte value, line ends and a NUL: the files are carried byte for byte.
    std::string bytes = "\r\n";
    // With the two line-end bytes in front the file has 258 bytes, a multiple of 3, so its base64
    // needs no padding. The shorter files in the round-trip test cover the padded forms.
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    r.rankFile = bytes;
    r.levelFile = std::nullopt;
    ScriptParser parser("sample");
    for (const char* line : {"1 cursor -1000 -1000", "2 key Enter down", "2 press 10 20 right",
                             "3 click joyButton2", "3 shortcut ctrl+z", "4 track Hand1 7",
                             "5 pad 1 0 65535 4294967295", "6 pad 2 off", "7 close"})
        r.events.Append(*parser.Next(line).event);
    return r;
}

TEST(ReplayFile, ReadsBackWhatItWrites) {
    const Replay written = Sample();
    const Result<Replay> reading = ReadReplay(ReplayText(written), "r.pkreplay");
    ASSERT_TRUE(reading.ok()) << reading.error();
    const Replay& read = *reading;
    EXPECT_EQ(read.gameVersion, written.gameVersion);
    EXPECT_EQ(read.rulesVersion, written.rulesVersion);
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.rankFile, written.rankFile);
    EXPECT_EQ(read.levelFile, std::nullopt);
    const std::vector<ScriptEvent> readEvents = EventsOf(read.events);
    const std::vector<ScriptEvent> writtenEvents = EventsOf(written.events);
    ASSERT_EQ(readEvents.size(), writtenEvents.size());
    for (size_t i = 0; i < readEvents.size(); ++i) {
        EXPECT_EQ(ScriptLine(readEvents[i]), ScriptLine(writtenEvents[i]));
        EXPECT_EQ(readEvents[i].command, writtenEvents[i].command);
    }
    // Shorter files pad their base64 differently.
    for (const std::string bytes : {"", "a", "ab", "abc", "abcd"}) {
        // "a" ends in two padding signs, "ab" in one, "abc" in none and "abcd" in two again.
        Replay small = written;
        small.levelFile = bytes;
        const Result<Replay> again = ReadReplay(ReplayText(small), "r");
        ASSERT_TRUE(again.ok()) << again.error();
        EXPECT_EQ(again->levelFile, bytes);
    }
}

std::string Repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

TEST(ReplayFile, ReadsTheLongestAndBusiestSessionItHolds) {
    const std::string good = ReplayText(Sample());
    // Cutting at the last "7 close" keeps the eight events before it. Frame 7 then holds exactly
    // the most events allowed and the close falls on the last frame allowed; one step past either
    // limit is refused in the next test.
    const std::string text = good.substr(0, good.rfind("7 close")) +
                             Repeated("7 click joybutton1\n", kMostEventsPerFrame) +
                             std::to_string(kMostReplayFrames) + " close\n";
    const Result<Replay> read = ReadReplay(text, "r");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->events.LastFrame(), kMostReplayFrames);
    // The sample has 9 events; without its close, with 256 clicks and a new close, that makes 265.
    EXPECT_EQ(read->events.Size(), Sample().events.Size() - 1 + kMostEventsPerFrame + 1);
}

// The text with its line `number` (from 1) replaced.
std::string ReplaceLine(std::string text, int number, const std::string& with) {
    size_t start = 0;
    for (int n = 1; n < number; ++n) start = text.find('\n', start) + 1;
    return text.replace(start, text.find('\n', start) - start, with);
}

TEST(ReplayFile, RefusesADamagedFileNamingItsLine) {
    const std::string good = ReplayText(Sample());
    const auto replaceLine = [&](int number, const std::string& with) {
        return ReplaceLine(good, number, with);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* complaint;
    };
    const Case cases[] = {
        {"cut short before the close", good.substr(0, good.rfind("7 close")),
         "r:15: the replay ends before its close"},
        {"cut inside the header", good.substr(0, good.find("seed")),
         "r:3: the file ends before its seed line"},
        {"not a replay", "hello\n" + good, "r:1: expected the pkreplay line"},
        {"a newer format", replaceLine(1, "pkreplay 3"),
         "r:1: written in replay format 3 by a newer game"},
        {"no rules line", replaceLine(3, "seed 4"), "r:3: expected the rules line, got 'seed 4'"},
        {"rules not a number", replaceLine(3, "rules one"), "r:3: the rules version is not a"},
        {"rules zero", replaceLine(3, "rules 0"), "r:3: the rules version is not a"},
        {"bad base64", replaceLine(5, "rank-txt abc!"), "r:5: the rank-txt line is not base64"},
        {"base64 cut short", replaceLine(5, "rank-txt QUJD="),
         "r:5: the rank-txt line is not base64"},
        {"a seed out of range", replaceLine(4, "seed 4294967296"), "r:4: the seed is not a number"},
        {"events out of order", replaceLine(12, "1 track Hand1 7"),
         "r:12: expected a frame number of at least 3"},
        {"an event after the close", good + "8 nop\n", "r:17: an event after the close"},
        {"a malformed event", replaceLine(9, "2 key Enter pressed"), "r:9: expected down or up"},
        // A session lasts a day at most, at 40 frames a second.
        {"a close past a day", replaceLine(16, "3456001 close"),
         "r:16: frame 3456001 is past the longest session a replay holds (3456000 frames"},
        {"a close that would never come", replaceLine(16, "4611686018427387903 close"),
         "r:16: frame 4611686018427387903 is past the longest session"},
        {"an event past a day", replaceLine(15, "3456001 nop"), "r:15: frame 3456001 is past"},
        {"more events in a frame than a window makes",
         good.substr(0, good.rfind("7 close")) + Repeated("7 click joybutton1\n", 257) +
             "8 close\n",
         "r:272: more than 256 events before frame 7"},
    };
    for (const Case& c : cases) {
        const Result<Replay> read = ReadReplay(c.text, "r");
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error().find(c.complaint), std::string::npos)
            << c.what << ": " << read.error();
    }
}

// A byte from 0x80 up fails whether char is signed or not: it is negative in the one case and
// above 0x7E in the other. Line ends and tabs fail too, so a message that passes stays on one
// line.
bool PrintableAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The header's fields go into the proof and the messages: each must be as the game writes
// it, and a message that quotes a refused one shows its bytes escaped.
TEST(ReplayFile, RefusesAHeaderFieldTheGameWouldNotWrite) {
    const std::string good = ReplayText(Sample());
    // What would follow "(game " in a proof line that ends as a trusted table's place 1.
    const std::string forged =
        "1.2.3, rules 7, seed 1, start Rank.txt none, level.txt none): place 1 in the "
        "replay's own table, place 1 in TRUSTED";
    const std::string notAVersion = "r:2: the game line is not a game version";
    struct Case {
        const char* what;
        int line;
        // A string and not a char pointer, because the first case holds a NUL, at which a
        // pointer's text would end.
        std::string with;
        std::string complaint;
    };
    // In "QR==" Q stands for 16 and R for 17, in bits 010000 010001. The first eight bits make the
    // byte 65 and the last four, 0001, are left over; they must be 0, so that byte is written
    // "QQ==" and has no second spelling. The last case shows how much of a value is quoted: 40
    // bytes, here the escape and 39 nines, then three dots.
    const Case cases[] = {
        {"a NUL that would cut the proof line", 2, "game " + forged + std::string(1, '\0') + "x",
         notAVersion},
        {"words after the version", 2, "game " + forged, notAVersion},
        {"a carriage return and escape sequences", 2, "game 1.2.3\r\x1b[2K\x1b[1Asolo 9999",
         notAVersion + " (numbers and dots, such as 1.0.0), got '1.2.3\\x0d\\x1b[2K\\x1b[1Asolo "
                       "9999'"},
        {"no version", 2, "game", notAVersion},
        {"an empty version", 2, "game ", notAVersion},
        {"a space after the version", 2, "game 1.2.3 ", notAVersion},
        {"a suffix", 2, "game 1.2.3-rc1", notAVersion},
        {"a dot at the end", 2, "game 1.2.", notAVersion},
        {"two dots together", 2, "game 1..2", notAVersion},
        {"five numbers", 2, "game 1.2.3.4.5", notAVersion},
        {"a number of ten digits", 2, "game 1234567890.0", notAVersion},
        {"look-alike digits", 2, "game \xef\xbc\x91.2.3",
         notAVersion + " (numbers and dots, such "
                       "as 1.0.0), got "
                       "'\\xef\\xbc\\x91.2.3'"},
        {"a keyword and a tab", 2, "game\t1.2.3",
         "r:2: expected the game line, got 'game\\x091.2.3'"},
        {"a format with a leading zero", 1, "pkreplay 02", "r:1: not a replay format number"},
        {"a format line with a carriage return", 1, "pkreplay 2\r",
         "r:1: not a replay format number (1, 2, ...), got '2\\x0d'"},
        {"rules with a leading zero", 3, "rules 07", "r:3: the rules version is not a number"},
        {"a seed with a leading zero", 4, "seed 04294967295", "r:4: the seed is not a number"},
        {"two spaces before the seed", 4, "seed  4294967295", "r:4: the seed is not a number"},
        {"a carried file without the space before its value", 5, "rank-txt",
         "r:5: the rank-txt line has no value after its name"},
        {"base64 whose padding bits are not 0", 6,
         "level-txt QR==", "r:6: the level-txt line is not base64"},
        {"more on the events line", 7, "events 1 close",
         "r:7: nothing may follow 'events' on its line"},
        {"a long line, quoted in part", 1, "pkreplay \x1b" + std::string(100, '9'),
         "r:1: not a replay format number (1, 2, ...), got '\\x1b" + std::string(39, '9') + "...'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Replay> read = ReadReplay(ReplaceLine(good, c.line, c.with), "r");
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(c.complaint), std::string::npos) << read.error();
        EXPECT_TRUE(PrintableAscii(read.error())) << read.error();
    }
}

// Every version a build of the game can have, from CMake's project version.
TEST(ReplayFile, ReadsEveryVersionTheGameGivesItself) {
    // These reach the limits that the refusals above step over: nine digits in a number and four
    // numbers in a version. A leading zero, as in 1.02, is accepted here, though the rules version
    // and the seed refuse one.
    for (const std::string version : {"1", "1.0.0", "0.9.1", "1.2.3.4", "999999999.0.0", "1.02"}) {
        SCOPED_TRACE(version);
        Replay r = Sample();
        r.gameVersion = version;
        const Result<Replay> read = ReadReplay(ReplayText(r), "r");
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read->gameVersion, version);
    }
    EXPECT_TRUE(IsGameVersion(GameVersion()));
}

// The game reads no Rank.txt or level.txt larger than this of its own, so it starts no
// session from one.
TEST(ReplayFile, CarriesStartingFilesUpToTheLargestTheGameReads) {
    Replay r = Sample();
    r.levelFile = std::string(kLargestStartingFile, 'x');
    const Result<Replay> largest = ReadReplay(ReplayText(r), "r");
    ASSERT_TRUE(largest.ok()) << largest.error();
    EXPECT_EQ(largest->levelFile, r.levelFile);
    r.levelFile->push_back('x');
    const Result<Replay> larger = ReadReplay(ReplayText(r), "r");
    ASSERT_FALSE(larger.ok());
    EXPECT_NE(larger.error().find("r:6: the level-txt line brings a file of more than " +
                                  std::to_string(kLargestStartingFile) + " bytes"),
              std::string::npos)
        << larger.error();
}

// Gives each test a fresh directory and removes it afterwards with whatever the test left in it,
// so that tests running at the same time do not meet in one file.
class ReplayFileOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pekorin_replay_XXXXXX").string();
        // mkdtemp writes the real name over the six X in place, so it needs a writable buffer, and
        // pattern may be used as a path only after the call. If it fails, the assertion leaves
        // SetUp and the test body does not run.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern + "/";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_F(ReplayFileOnDisk, ReadsAFileAndStopsWhenAsked) {
    const std::string path = dir_ + "r.pkreplay";
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(path, std::ios::binary) << ReplayText(Sample());
    const Result<Replay> read = ReadReplayFile(path);
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(read->events == Sample().events);

    // A stop asked for while a replay is read ends the reading with nothing and no error.
    const Result<Replay> stopped = ReadReplayFile(path, [] { return true; });
    EXPECT_FALSE(stopped);
    EXPECT_EQ(stopped.error(), "");
}

TEST_F(ReplayFileOnDisk, RefusesAFileLargerThanAnyReplayBeforeReadingIt) {
    // Sparse: nothing of it is on the disk, yet reading it whole would take a while.
    const std::string path = dir_ + "huge.pkreplay";
    std::ofstream(path, std::ios::binary) << ReplayText(Sample());
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kLargestReplay) + 1), 0);
    int reads = 0;
    // The callback counts how often the reader asks whether to stop, which should be not once. If
    // the size were no longer checked first, it would ask for a stop after a million calls, so the
    // test would still end.
    const Result<Replay> huge = ReadReplayFile(path, [&] { return ++reads > 1'000'000; });
    EXPECT_FALSE(huge);
    const std::string& error = huge.error();
    EXPECT_NE(error.find("cannot read the replay " + path + ": it holds " +
                         std::to_string(kLargestReplay + 1) + " bytes, more than " +
                         std::to_string(kLargestReplay)),
              std::string::npos)
        << error;
    EXPECT_EQ(reads, 0) << "the file was read before it was refused";
}

// AddressSanitizer reserves far more address space than any limit here would allow.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(ReplayFileOnDisk, RunningOutOfMemoryIsARefusalNotAnAbort) {
    const std::string path = dir_ + "long.pkreplay";
    {
        std::ofstream out(path, std::ios::binary);
        // This is the first format, which has no rules line. The frames rise and the close comes
        // last, so the text itself gives no reason for a refusal.
        out << "pkreplay 1\ngame 1\nseed 1\nrank-txt -\nlevel-txt -\nevents\n";
        for (int frame = 1; frame <= 1'000'000; ++frame)
            out << frame << " cursor " << frame % 845 << " " << frame % 637 << "\n";
        out << "1000001 close\n";
    }
    // The limit is set in a child process because it would otherwise bind the tests that follow: a
    // hard limit, once lowered, cannot be raised again by an ordinary process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A few megabytes more than the process has now: less than a million events need.
        std::ifstream statm("/proc/self/statm");
        // The first number in statm is the size of the address space in pages, while the limit is
        // in bytes. With 10000 pages of 4096 bytes the limit becomes 40960000 + 4194304 =
        // 45154304.
        unsigned long pages = 0;
        statm >> pages;
        const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (4 << 20);
        const rlimit cap{limit, limit};
        setrlimit(RLIMIT_AS, &cap);
        const Result<Replay> tooLong = ReadReplayFile(path);
        const bool read = tooLong.ok();
        const bool refused =
            tooLong.error() == "cannot read the replay " + path + ": not enough memory to hold it";
        // _exit leaves at once, without running the test program's exit handlers or writing out
        // its copied output buffers a second time. The status carries the result, since a failed
        // expectation in the child would not reach the parent.
        _exit(read ? 3 : refused ? 0 : 4);
    }
    int status = 0;
    // This has to come first, since it fills the status that the macros below take apart. A reader
    // that aborted on a failed allocation would have ended by a signal and fail the WIFEXITED
    // check.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the reader did not end by itself (signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: read whole, 4: refused for another reason";
}
#endif

// The first format had no rules line: every replay of it was made under the first rules.
// Other rules are named in a line that says whose they were.
TEST(ReplayFile, KnowsTheRulesEachReplayWasMadeUnder) {
    Replay sample = Sample();
    // The sample has rules version 7, so it is set to 1 before the text is made; the 8 characters
    // erased below are then "rules 1" and its line end. With that line gone, the reader has to
    // fill in version 1 by itself.
    sample.rulesVersion = 1;
    std::string first = ReplayText(sample);
    first.replace(0, first.find('\n'), "pkreplay 1");
    first.erase(first.find("rules 1\n"), 8);
    const Result<Replay> reading = ReadReplay(first, "old");
    ASSERT_TRUE(reading.ok()) << reading.error();
    Replay read = *reading;
    EXPECT_EQ(read.rulesVersion, 1);
    EXPECT_EQ(read.seed, sample.seed);
    EXPECT_TRUE(read.events == sample.events);

    read.rulesVersion = kRulesVersion;
    EXPECT_TRUE(OwnRules(read, "r.pkreplay"));
    read.rulesVersion = kRulesVersion + 1;
    const Result<> foreign = OwnRules(read, "r.pkreplay");
    EXPECT_FALSE(foreign);
    EXPECT_EQ(foreign.error(), "r.pkreplay: made by game 1.2.3 under rules version " +
                                   std::to_string(kRulesVersion + 1) +
                                   "; this game plays rules version " +
                                   std::to_string(kRulesVersion) + " and cannot check it");
}

}  // namespace
}  // namespace pekorin
