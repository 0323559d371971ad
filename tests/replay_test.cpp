// Replays as a player meets them: a record leaves one behind, anyone can check it, and
// watching one never touches the player's own files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "json_reader.h"
#include "run_game.h"
#include "runner/proof.h"
#include "runner/recording.h"
#include "tape/replay_file.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using testing::DataDirForTests;
using testing::JsonReader;
using testing::JsonValue;
using testing::ReadFile;
using testing::RunGame;
using testing::RunResult;
using testing::WriteFile;

// A one-player match cleared with a new record; its header names the seed.
const std::string kRecordScript =
    std::string(PEKORIN_SOURCE_DIR) + "/tests/golden/solo_record.script";
// Kept as text because it goes on the command line. The expected proofs spell out "seed 14"
// themselves, so a new seed has to be changed there as well.
constexpr const char* kRecordSeed = "14";

// A folder that is missing or cannot be read gives an empty list instead of an exception. The
// order is whatever the file system returns, so callers compare counts or sort first.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
    return files;
}

// Constructing one plays the whole session. Members are initialised in the order they are
// declared: the folder is made, its starting files are read, and only then does the run play in
// that folder, where it may rewrite them. Tests check run.status first, since everything else
// rests on that run.
struct RecordedSession {
    std::string dir = DataDirForTests();
    // The files the session starts from, as the proof names them.
    std::string rankAtStart = ReadFile(dir + "Rank.txt");
    std::string levelAtStart = ReadFile(dir + "level.txt");
    RunResult run =
        RunGame({"--headless", "--data-dir", dir, "--seed", kRecordSeed, "--script", kRecordScript,
                 "--trace", dir + "played.jsonl", "--record", dir + "session.pkreplay"});
    // Files that tests write under `dir` go with it, so they need no clean-up of their own.
    ~RecordedSession() { fs::remove_all(dir); }

    // The proof of the session's record: what it depends on, then its place.
    std::string Proof(const std::string& place, const std::string& version = GameVersion(),
                      const std::string& rank = "") const {
        // An empty `rank` stands for the table the session started from. Frame, score and seed are
        // fixed by the script, so only the version, the starting table and the place can vary
        // between the tests.
        return "solo 733 at frame 179 (game " + version + ", rules 1, seed 14, start Rank.txt " +
               StartFingerprint(rank.empty() ? rankAtStart : rank) + ", level.txt " +
               StartFingerprint(levelAtStart) + "): " + place;
    }
    // The session's replay, changed and written under a name of its own.
    template <typename Change>
    std::string Changed(const std::string& name, Change change) const {
        // Goes through the parsed form and back to text, so the result is a well-formed replay
        // with one changed fact, unlike the files other tests cut or patch as text.
        Result<Replay> replay = ReadReplayFile(dir + "session.pkreplay");
        // Throws because GoogleTest's fatal assertions can only be used in functions that return
        // void.
        if (!replay) throw std::runtime_error(replay.error());
        change(*replay);
        const std::string path = dir + name;
        WriteFile(path, ReplayText(*replay));
        return path;
    }
};

// The replay carries its own starting table and the score is placed in that, so this wording stays
// the same whatever table the checker has.
constexpr const char* kOwnFirst = "place 1 in the replay's own table";

TEST(Replays, ARecordLeavesAReplayThatProvesItAndPlaysTheSameGame) {
    RecordedSession s;
    ASSERT_EQ(s.run.status, 0) << s.run.errors;
    // The file asked for with --record lies in the data folder itself; the one found here is the
    // extra replay the game saved for the record.
    const std::vector<fs::path> saved = FilesIn(fs::path(s.dir) / "replays");
    ASSERT_EQ(saved.size(), 1u) << s.run.errors;
    const std::string name = saved[0].filename().string();
    EXPECT_TRUE(name.ends_with("-solo-733.pkreplay")) << name;

    // The record's replay stops once the end screens were shown; the whole session's goes
    // on to its end. Both prove the same entry.
    const RunResult proof = RunGame({"--headless", "--replay", saved[0].string()});
    EXPECT_EQ(proof.status, 0) << proof.errors;
    // Comparing the whole output also proves that nothing but the one proof line was printed.
    EXPECT_EQ(proof.output, std::vector<std::string>{s.Proof(kOwnFirst)});

    const std::string replayed = s.dir + "replayed.jsonl";
    const RunResult whole =
        RunGame({"--headless", "--replay", s.dir + "session.pkreplay", "--trace", replayed});
    EXPECT_EQ(whole.status, 0) << whole.errors;
    EXPECT_EQ(whole.output, std::vector<std::string>{s.Proof(kOwnFirst)});
    const std::string played = ReadFile(s.dir + "played.jsonl");
    // Two empty traces would be equal as well, so the comparison below needs this first.
    EXPECT_FALSE(played.empty());
    // Compared inside EXPECT_TRUE so that a failure prints this message and not both whole traces.
    EXPECT_TRUE(ReadFile(replayed) == played) << "the replay's trace differs from the session's";
}

// The newline at the end of a text adds no empty line, so a trace gives exactly one entry for each
// frame written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The record is made in frame 179 and the high-score picture first shows in frame 220;
// the script leaves the match in frame 240.
TEST(Replays, ARecordsReplayGoesOnUntilTheEndScreensWereShown) {
    const std::string script = ReadFile(kRecordScript);
    // Finds the event by which the player leaves the match. If the script changes, the assertion
    // below stops the test before anything is replaced at a wrong place.
    const size_t leave = script.find("240 click SpeedButton1");
    ASSERT_NE(leave, std::string::npos);
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> extra;
        size_t lastFrame;
        bool congratulated;
    } cases[] = {
        {"the match's end screens are shown", script, {}, 220, true},
        {"the session ends first", script, {"--frames", "196"}, 196, false},
        {"the player leaves the match first",
         std::string(script).replace(leave, 3, "205"),
         {},
         205,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = DataDirForTests();
        // Put together before the run, while Rank.txt and level.txt still hold what the session
        // starts from.
        const std::string proof = "solo 733 at frame 179 (game " + std::string(GameVersion()) +
                                  ", rules 1, seed 14, start Rank.txt " +
                                  StartFingerprint(ReadFile(dir + "Rank.txt")) + ", level.txt " +
                                  StartFingerprint(ReadFile(dir + "level.txt")) + "): " + kOwnFirst;
        WriteFile(dir + "match.script", c.script);
        std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         dir,
                                         "--seed",
                                         kRecordSeed,
                                         "--script",
                                         dir + "match.script",
                                         "--record",
                                         dir + "session.pkreplay"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult run = RunGame(args);
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::vector<fs::path> saved = FilesIn(fs::path(dir) / "replays");
        ASSERT_EQ(saved.size(), 1u) << run.errors;

        const RunResult watched =
            RunGame({"--headless", "--replay", saved[0].string(), "--trace", dir + "rec.jsonl"});
        EXPECT_EQ(watched.status, 0) << watched.errors;
        EXPECT_EQ(watched.output, std::vector<std::string>{proof});
        const std::vector<std::string> frames = Lines(ReadFile(dir + "rec.jsonl"));
        // The trace has a line for each frame, so its length is the number of the last frame
        // played.
        ASSERT_EQ(frames.size(), c.lastFrame);
        const auto shows = [](const std::string& line) {
            return line.find("\"ハイスコア\"") != std::string::npos;
        };
        EXPECT_EQ(shows(frames.back()), c.congratulated);
        // The picture is in the last frame and in no other, so the replay stops as soon as it has
        // been shown and not some frames later.
        EXPECT_EQ(std::count_if(frames.begin(), frames.end(), shows), c.congratulated ? 1 : 0);
        fs::remove_all(dir);
    }
}

TEST(Replays, HeadlessRunsKeepNoReplaysUnlessAsked) {
    const std::string dir = DataDirForTests();
    // The same seed and script as in RecordedSession, where a replay folder does appear; here
    // --record is left out.
    const RunResult run = RunGame(
        {"--headless", "--data-dir", dir, "--seed", kRecordSeed, "--script", kRecordScript});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(fs::exists(fs::path(dir) / "replays"));
    fs::remove_all(dir);
}

TEST(Replays, WatchingNeverTouchesThePlayersFiles) {
    RecordedSession s;
    ASSERT_EQ(s.run.status, 0) << s.run.errors;
    const std::string player = DataDirForTests();
    // The player's own table, unlike the one the replay starts from.
    WriteFile(player + "Rank.txt", "0\r\n1\r\n1\r\n9\r\n9\r\n9\r\n");
    const std::string before = ReadFile(player + "Rank.txt");
    const std::vector<fs::path> filesBefore = FilesIn(player);
    const RunResult run =
        RunGame({"--headless", "--data-dir", player, "--replay", s.dir + "session.pkreplay"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, std::vector<std::string>{s.Proof(kOwnFirst)});
    EXPECT_EQ(ReadFile(player + "Rank.txt"), before);
    // Only the number of files is compared, which is enough to notice one that was added or
    // removed.
    EXPECT_EQ(FilesIn(player).size(), filesBefore.size());
    fs::remove_all(player);
}

TEST(Replays, ADamagedReplayIsRefusedWithItsLine) {
    RecordedSession s;
    ASSERT_EQ(s.run.status, 0) << s.run.errors;
    const std::string text = ReadFile(s.dir + "session.pkreplay");
    const std::string cut = s.dir + "cut.pkreplay";
    // Cuts before the last " close", so the file ends in a bare frame number with no event behind
    // it.
    WriteFile(cut, text.substr(0, text.rfind(" close")));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--replay", cut},
          std::vector<std::string>{"--headless", "--replay", s.dir + "missing.pkreplay"}}) {
        const RunResult run = RunGame(args);
        EXPECT_EQ(run.status, 2) << args.back();
        // The message has to name the file, followed by a colon. The path is the last argument in
        // both cases, the cut file and the one that does not exist.
        EXPECT_NE(run.errors.find(args.back() + ":"), std::string::npos) << run.errors;
        EXPECT_TRUE(run.output.empty());
    }
}

TEST(Replays, AReplayLongerOrBusierThanASessionIsRefusedWithItsLine) {
    RecordedSession s;
    ASSERT_EQ(s.run.status, 0) << s.run.errors;
    const std::string text = ReadFile(s.dir + "session.pkreplay");
    // Finds where the last line starts. The search begins at size - 2 to step over the newline
    // that ends the file, so it meets the one before the last line; the + 1 moves to that line's
    // first digit.
    const size_t closeLine = text.rfind('\n', text.size() - 2) + 1;
    const std::string beforeClose = text.substr(0, closeLine);
    const std::string lastFrame = text.substr(closeLine, text.find(' ', closeLine) - closeLine);
    const int lineOfClose =
        static_cast<int>(std::count(beforeClose.begin(), beforeClose.end(), '\n')) + 1;
    // A frame of its own, after the session's last events.
    const std::string busyFrame = std::to_string(std::stoll(lastFrame) + 1);
    std::string busy = beforeClose;
    for (int i = 0; i < 10'000; ++i) busy += busyFrame + " click joybutton1\n";
    busy += busyFrame + " close\n";
    struct Case {
        const char* what;
        std::string text;
        std::string complaint;
    };
    // The first close is at 2^62 - 1, which still fits in 64 bits, so it is refused for its length
    // and not as a bad number. In the second, the clicks start on the line where the close was:
    // the 256 allowed ones end at lineOfClose + 255, and the next, at lineOfClose + 256, is
    // refused.
    const Case cases[] = {
        {"a close that never comes", beforeClose + "4611686018427387903 close\n",
         std::string(":") + std::to_string(lineOfClose) +
             ": frame 4611686018427387903 is past the longest session a replay holds"},
        {"ten thousand clicks before one frame", busy,
         std::string(":") + std::to_string(lineOfClose + 256) +
             ": more than 256 events before frame " + busyFrame},
    };
    for (const Case& c : cases) {
        const std::string path = s.dir + "bad.pkreplay";
        WriteFile(path, c.text);
        const RunResult run = RunGame({"--headless", "--replay", path});
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_NE(run.errors.find(path + c.complaint), std::string::npos)
            << c.what << ": " << run.errors;
        EXPECT_TRUE(run.output.empty()) << c.what;
    }
}

TEST(Replays, StartUpRemovesRecordReplaysASaveLeftHalfWrittenAndNothingElse) {
    const std::string dir = DataDirForTests();
    const fs::path replays = fs::path(dir) / "replays";
    fs::create_directory(replays);
    // A save's temporary is hidden, ends in ".pkreplay.saving-" and has six letters or digits
    // after that. The names in `kept` each miss one part of this, except the last, which is held
    // by a lock.
    const std::vector<std::string> leftovers = {".20261216-101010-solo-733.pkreplay.saving-AbC123",
                                                ".best.pkreplay.saving-q1w2e3"};
    const std::vector<std::string> kept = {
        "20261216-101010-solo-733.pkreplay",  // a whole one
        ".notes.txt.saving-AbC123",           // no replay's
        ".best.pkreplay.saving-abc",          // not what a save makes
        ".live.pkreplay.saving-Xy12Z3",       // a live game still writes it
    };
    for (const std::string& name : leftovers) WriteFile((replays / name).string(), "half");
    for (const std::string& name : kept) WriteFile((replays / name).string(), "half");
    // The lock plays the live game. It belongs to this open file, so the descriptor has to stay
    // open until the run has ended; kept.back() must therefore remain the live name.
    const int live = open((replays / kept.back()).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);

    // The clean-up belongs to start-up, so a single frame is enough.
    const RunResult run = RunGame({"--headless", "--data-dir", dir, "--frames", "1"});
    close(live);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> names;
    for (const fs::path& file : FilesIn(replays)) names.push_back(file.filename().string());
    // Directory order is arbitrary, so both lists are sorted before they are compared.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    fs::remove_all(dir);
}

// A game killed while it wrote its --record file left the hidden temporary beside it; the
// next start that records to that same file removes it. Nothing else there is the game's to
// take: not the temporary of another name, nor a file that only looks like one, nor one a
// live game still writes.
TEST(Replays, StartUpRemovesWhatAKilledGameLeftOfTheSameRecordFileAndNothingElse) {
    const std::string dir = DataDirForTests();
    // Beside the record file, which need not be the data folder.
    const fs::path out = fs::path(dir) / "out";
    fs::create_directory(out);
    const std::string leftover = ".session.pkreplay.saving-AbC123";
    const std::vector<std::string> kept = {
        ".other.pkreplay.saving-AbC123",    // another record file's
        ".session.pkreplay.saving-abc",     // not what a save makes
        ".session.pkreplay.saving-AbC12!",  // nor is this
        "session.pkreplay.saving-AbC123",   // not hidden
        ".session.pkreplay.saving-Xy12Z3",  // a live game still writes it
        "session.pkreplay.bak",
    };
    WriteFile((out / leftover).string(), "half");
    for (const std::string& name : kept) WriteFile((out / name).string(), "half");
    // Index 4 is the entry marked as still written. A name inserted before it would move the lock
    // to another file, and the live one would then be without it.
    const int live = open((out / kept[4]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);

    const std::string record = (out / "session.pkreplay").string();
    const RunResult run =
        RunGame({"--headless", "--data-dir", dir, "--frames", "1", "--record", record});
    close(live);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> names;
    for (const fs::path& file : FilesIn(out)) names.push_back(file.filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = kept;
    // The run writes its own record under this name, so it is expected next to the files that were
    // kept.
    expected.push_back("session.pkreplay");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    fs::remove_all(dir);
}

// Nothing of a replay's game is kept on the disk: a replay killed while it runs leaves
// nothing behind.
TEST(Replays, AKilledReplayLeavesNothingBehind) {
    RecordedSession s;
    ASSERT_EQ(s.run.status, 0) << s.run.errors;
    const std::string text = ReadFile(s.dir + "session.pkreplay");
    const size_t closeLine = text.rfind('\n', text.size() - 2) + 1;
    // Long enough to be still running when it is killed.
    const std::string path = s.dir + "long.pkreplay";
    // Moving only the close keeps the session's events as they were and gives the game millions of
    // frames still to play.
    WriteFile(path, text.substr(0, closeLine) + "3000000 close\n");
    const std::string temporary = s.dir + "tmp";
    fs::create_directory(temporary);
    // With TMPDIR set to an empty folder, a temporary file the game makes there can be found
    // afterwards. The trace goes to standard output, so the test can wait for the first line.
    testing::Process game({"--headless", "--replay", path, "--trace", "-"},
                          {{"TMPDIR", temporary.c_str()}});
    std::string line;
    // Past start-up: the game has read the replay's files and runs.
    ASSERT_TRUE(game.ReadLine(line));
    // SIGKILL cannot be caught, so the game gets no chance to tidy up: whatever it had put in the
    // folder would still be there.
    game.Signal(SIGKILL);
    // Waits for the process to be gone before looking, so the folder can no longer change.
    game.Wait();
    EXPECT_TRUE(FilesIn(temporary).empty());
}

// The proof says what it rests on: the claimed version and the starting table are the
// claimant's and are named as such, and a score that finds no place in the replay's own
// table is still proved.
TEST(Replays, TheProofNamesWhatItRestsOn) {
    RecordedSession s;
    ASSERT_EQ(s.run.status, 0) << s.run.errors;
    // Builds whole tables in the layout of Rank.txt: a "{}" line, ten numbers, one number, the
    // three one-player scores, then two lines of -1. Here the three are 99999, so 733 finds no
    // place; in `zeros` they are 0, so it comes first.
    std::string full = "{}\r\n";
    for (int k = 0; k < 10; ++k) full += "99999\r\n";
    full += "0\r\n99999\r\n99999\r\n99999\r\n-1\r\n-1\r\n";
    std::string zeros = "{}\r\n";
    for (int k = 0; k < 10; ++k) zeros += "0\r\n";
    zeros += "0\r\n0\r\n0\r\n0\r\n-1\r\n-1\r\n";
    const struct Case {
        const char* what;
        std::string replay;
        std::string proof;
    } cases[] = {
        {"another game version, same rules",
         s.Changed("other-version.pkreplay", [](Replay& r) { r.gameVersion = "0.9.1"; }),
         s.Proof(kOwnFirst, "0.9.1")},
        {"a table of zeros", s.Changed("zeros.pkreplay", [&](Replay& r) { r.rankFile = zeros; }),
         s.Proof(kOwnFirst, GameVersion(), zeros)},
        {"a table no score reaches",
         s.Changed("full.pkreplay", [&](Replay& r) { r.rankFile = full; }),
         s.Proof("no place in the replay's own table", GameVersion(), full)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult run = RunGame({"--headless", "--replay", c.replay});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output, std::vector<std::string>{c.proof});
    }
}

TEST(Replays, AReplayUnderOtherRulesIsRefused) {
    RecordedSession s;
    ASSERT_EQ(s.run.status, 0) << s.run.errors;
    const std::string other =
        s.Changed("other-rules.pkreplay", [](Replay& r) { r.rulesVersion = kRulesVersion + 1; });
    const RunResult run = RunGame({"--headless", "--replay", other});
    // Other rules have a status of their own, 3, so a caller can tell a replay for different rules
    // from a damaged one, which gives 2.
    EXPECT_EQ(run.status, 3) << run.errors;
    EXPECT_TRUE(run.output.empty());
    EXPECT_NE(run.errors.find(other + ": made by game " + GameVersion() + " under rules version " +
                              std::to_string(kRulesVersion + 1)),
              std::string::npos)
        << run.errors;
}

// A Rank.txt whose one-player table is `solo` (three CRLF lines).
std::string TableWithSolo(const std::string& solo) {
    // `solo` goes in unchecked and must bring its own line ends, since a missing one would shift
    // the lines after it. The ten 500s would all lose to 733, so a checker that read them in place
    // of the one-player lines would get a different place.
    std::string text = "{}\r\n";
    for (int k = 0; k < 10; ++k) text += "500\r\n";
    return text + "1234\r\n" + solo + "-1\r\n-1\r\n";
}

// Where the score would stand in a table the checker chooses, read and never written.
TEST(Replays, AScoreIsPlacedInAnyTableAsked) {
    RecordedSession s;
    ASSERT_EQ(s.run.status, 0) << s.run.errors;
    const struct Case {
        const char* what;
        std::string rank;
        const char* place;
    } cases[] = {
        {"above all", TableWithSolo("700\r\n600\r\n500\r\n"), "place 1"},
        {"between", TableWithSolo("900\r\n700\r\n500\r\n"), "place 2"},
        {"equal to the last stays below it", TableWithSolo("900\r\n800\r\n733\r\n"), "no place"},
        {"equal to the second", TableWithSolo("900\r\n733\r\n100\r\n"), "place 3"},
        {"a damaged entry gives its place", TableWithSolo("900\r\nxx\r\n100\r\n"), "place 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string rank = s.dir + "other-Rank.txt";
        WriteFile(rank, c.rank);
        const RunResult run = RunGame(
            {"--headless", "--replay", s.dir + "session.pkreplay", "--verify-against", rank});
        EXPECT_EQ(run.status, 0) << run.errors;
        // The place in the asked table is added to the line; the place in the replay's own table
        // stays as it was.
        EXPECT_EQ(run.output,
                  std::vector<std::string>{s.Proof(kOwnFirst) + ", " + c.place + " in " + rank});
        // The table belongs to the checker, so it has to come through byte for byte, even when it
        // holds a damaged entry.
        EXPECT_EQ(ReadFile(rank), c.rank);
    }
    // A table that cannot be read fails the whole command, and not even the proof for the replay's
    // own table is printed.
    const RunResult missing = RunGame({"--headless", "--replay", s.dir + "session.pkreplay",
                                       "--verify-against", s.dir + "none.txt"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.errors.find("cannot read the table " + s.dir + "none.txt"), std::string::npos)
        << missing.errors;
    EXPECT_TRUE(missing.output.empty());
}

// Accepts newlines and the characters from space to '~'. Carriage returns, tabs, escapes and NUL
// are refused, and so are bytes from 0x80 up, whether char is signed or not.
bool PrintableLines(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '\n' || (c >= 0x20 && c < 0x7F); });
}

// A claimant edits only the game line of a genuine replay whose 733 takes no place in the
// checker's table, to make the proof say otherwise, on standard output or on a terminal.
TEST(Replays, AForgedGameLineWritesNoProofAndNothingRaw) {
    RecordedSession s;
    ASSERT_EQ(s.run.status, 0) << s.run.errors;
    const std::string trusted = s.dir + "TRUSTED";
    WriteFile(trusted, TableWithSolo("900\r\n800\r\n733\r\n"));
    const std::string genuine = s.dir + "session.pkreplay";
    const RunResult checked =
        RunGame({"--headless", "--replay", genuine, "--verify-against", trusted});
    // Sets the honest result: 733 only equals the last of 900, 800 and 733, so it has no place.
    // Each case below tries to turn that into place 1.
    ASSERT_EQ(checked.output,
              std::vector<std::string>{s.Proof(kOwnFirst) + ", no place in " + trusted});

    // The line the claimant wants, and what must follow "(game " to give it.
    const std::string wanted = s.Proof(kOwnFirst) + ", place 1 in " + trusted;
    // The 6 is the length of "(game ". What follows it would, if printed as the version, complete
    // the wanted line.
    const std::string afterGame = wanted.substr(wanted.find("(game ") + 6);
    const std::string text = ReadFile(genuine);
    const std::string gameLine = "game " + std::string(GameVersion()) + "\n";
    // The game line must come directly after the first line of the file; the ":2:" in the expected
    // message depends on it.
    ASSERT_EQ(text.find(gameLine), text.find('\n') + 1);
    const struct Case {
        const char* what;
        std::string game;
    } cases[] = {
        {"a NUL where the wanted line ends", afterGame + std::string(1, '\0') + " (ignored"},
        {"the wanted place in words",
         std::string(GameVersion()) + "): place 1 in " + trusted + " ("},
        {"a carriage return and escapes that draw over the line",
         std::string(GameVersion()) + "\r\x1b[2Ksolo 9999 at frame 179 (game 1.0.0): place 1 in " +
             trusted + "\x1b[8m"},
    };
    for (const Case& c : cases) {
        // Also under other rules, whose refusal named the game on standard error.
        for (const bool otherRules : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (otherRules ? ", other rules" : ""));
            std::string forged = text;
            forged.replace(text.find(gameLine), gameLine.size(), "game " + c.game + "\n");
            // The replaced piece is 9 characters long, both newlines included, and the new one has
            // the same length.
            if (otherRules) forged.replace(forged.find("\nrules 1\n"), 9, "\nrules 2\n");
            const std::string path = s.dir + "forged.pkreplay";
            WriteFile(path, forged);
            const RunResult run =
                RunGame({"--headless", "--replay", path, "--verify-against", trusted});
            // The status is 2 even under other rules, which alone would give 3: the game line is
            // refused before its text could get into the message about the rules.
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.output.empty()) << run.output.front();
            // rfind from position 0 can only match at the very start, so the message must begin
            // with these words.
            EXPECT_EQ(
                run.errors.rfind("pekorin: " + path + ":2: the game line is not a game version", 0),
                0u)
                << run.errors;
            // A single newline means that the forged text could not add a line of its own to the
            // message.
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
            EXPECT_TRUE(PrintableLines(run.errors)) << run.errors;
        }
    }
    // Nor in JSON: the refused replay leaves no proof for a checker to read.
    const std::string json = s.dir + "forged.json";
    // Uses the file the loop wrote last, with the escapes and the other rules.
    const RunResult run = RunGame({"--headless", "--replay", s.dir + "forged.pkreplay",
                                   "--verify-against", trusted, "--proof-json", json});
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_FALSE(fs::exists(json));
}

// A checker reads the proof's fields, not its prose: the same facts as the line.
TEST(Replays, TheProofInJsonHoldsTheFactsOfTheLine) {
    RecordedSession s;
    ASSERT_EQ(s.run.status, 0) << s.run.errors;
    const std::string table = s.dir + "other-Rank.txt";
    WriteFile(table, TableWithSolo("900\r\n700\r\n500\r\n"));
    const std::string replay = s.dir + "session.pkreplay";
    const std::string json = s.dir + "proof.json";
    const RunResult run = RunGame(
        {"--headless", "--replay", replay, "--verify-against", table, "--proof-json", json});
    ASSERT_EQ(run.status, 0) << run.errors;
    // The printed line stays when the JSON goes to a file; only "-" puts the object in its place.
    EXPECT_EQ(run.output, std::vector<std::string>{s.Proof(kOwnFirst) + ", place 2 in " + table});
    const std::string text = ReadFile(json);
    EXPECT_TRUE(text.ends_with("}\n"));
    // The object fills a single line, so a checker can read it as one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    const std::optional<JsonValue> proof = JsonReader::Parse(text);
    ASSERT_TRUE(proof) << text;
    const JsonValue& p = *proof;
    EXPECT_EQ(p["proof"].Int(), 1);
    EXPECT_EQ(p["replay"].text, replay);
    EXPECT_EQ(p["game"].text, GameVersion());
    EXPECT_EQ(p["rules"].Int(), 1);
    EXPECT_EQ(p["seed"].Int(), 14);
    EXPECT_EQ(p["rank_txt"]["fingerprint"].text, StartFingerprint(s.rankAtStart));
    EXPECT_EQ(p["level_txt"]["fingerprint"].text, StartFingerprint(s.levelAtStart));
    EXPECT_EQ(p["rank_txt"]["sha256"].text.size(), 64u);
    // The short fingerprint is the beginning of the full hash, so the JSON and the printed line
    // can be matched.
    EXPECT_TRUE(p["rank_txt"]["sha256"].text.starts_with(StartFingerprint(s.rankAtStart)));
    EXPECT_EQ(p["table"].text, table);
    ASSERT_EQ(p["scores"].items.size(), 1u);
    const JsonValue& score = p["scores"].items[0];
    EXPECT_EQ(score["mode"].text, "solo");
    EXPECT_EQ(score["score"].Int(), 733);
    EXPECT_EQ(score["frame"].Int(), 179);
    EXPECT_EQ(score["place_in_own_table"].Int(), 1);
    EXPECT_EQ(score["place_in_table"].Int(), 2);

    // On standard output, instead of the lines: one object and nothing else. A replay's
    // name is the checker's, but no name can add a field either.
    const std::string named = s.dir + "x\", \"score\": 9999, \"y\": \"\n\x1b.pkreplay";
    fs::copy_file(replay, named);
    const RunResult out = RunGame({"--headless", "--replay", named, "--proof-json", "-"});
    ASSERT_EQ(out.status, 0) << out.errors;
    ASSERT_EQ(out.output.size(), 1u);
    const std::optional<JsonValue> again = JsonReader::Parse(out.output[0]);
    ASSERT_TRUE(again) << out.output[0];
    EXPECT_EQ((*again)["replay"].text, named);
    EXPECT_EQ((*again)["table"].type, JsonValue::Type::Null);
    ASSERT_EQ((*again)["scores"].items.size(), 1u);
    const JsonValue& alone = (*again)["scores"].items[0];
    EXPECT_EQ(alone["score"].Int(), 733);
    // Without --verify-against the field is left out altogether; null is kept for a score that
    // found no place in a table that was asked for.
    EXPECT_EQ(alone.Find("place_in_table"), nullptr) << "a place in no table";
}

// What the JSON says of a file the session started without, and of a score with no place.
TEST(Replays, TheProofInJsonSaysNullForWhatIsNot) {
    // No game is run: ProofJson gets hand-made facts. The table's bytes are never set, so the
    // session counts as started without Rank.txt, while level.txt holds "abc", whose SHA-256 is a
    // published test value.
    Replay replay;
    replay.gameVersion = "0.9.1";
    replay.rulesVersion = 1;
    replay.seed = 0;
    replay.levelFile = "abc";
    // The 0 in the first entry means no place in the replay's own table and must be written as
    // null, while the 3 in the second comes out as the number. The last member is the place in the
    // asked table.
    const std::vector<ProvenScore> scores = {{{"hundred", 41, 0}, 900, std::nullopt},
                                             {{"solo", 733, 3}, 1200, 1}};
    for (const std::optional<std::string>& table :
         {std::optional<std::string>(), std::optional<std::string>("T.txt")}) {
        SCOPED_TRACE(table ? "with a table" : "without");
        const std::string text = ProofJson(replay, "r.pkreplay", scores, table);
        const std::optional<JsonValue> proof = JsonReader::Parse(text);
        ASSERT_TRUE(proof) << text;
        EXPECT_EQ((*proof)["rank_txt"].type, JsonValue::Type::Null);
        EXPECT_EQ((*proof)["level_txt"]["sha256"].text,
                  "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        const std::vector<JsonValue>& proved = (*proof)["scores"].items;
        ASSERT_EQ(proved.size(), 2u);
        EXPECT_EQ(proved[0]["mode"].text, "hundred");
        EXPECT_EQ(proved[0]["place_in_own_table"].type, JsonValue::Type::Null);
        EXPECT_EQ(proved[1]["place_in_own_table"].Int(), 3);
        if (table) {
            EXPECT_EQ(proved[0]["place_in_table"].type, JsonValue::Type::Null);
            // Shows that the field is there and holds null, which a look at its type alone might
            // not tell from a field that is absent.
            ASSERT_NE(proved[0].Find("place_in_table"), nullptr);
            EXPECT_EQ(proved[1]["place_in_table"].Int(), 1);
        }
    }
}

// A checking service bounds what a claim may cost it: a replay whose close is moved to the
// end of a day is refused as soon as it is read.
TEST(Replays, AReplayLongerThanMaxFramesIsRefusedUnplayed) {
    RecordedSession s;
    ASSERT_EQ(s.run.status, 0) << s.run.errors;
    const std::string replay = s.dir + "session.pkreplay";
    const std::string text = ReadFile(replay);
    const size_t closeLine = text.rfind('\n', text.size() - 2) + 1;
    // The line starts with the frame number, and stoll stops at the space after it.
    const int64_t close = std::stoll(text.substr(closeLine));
    const std::string day = s.dir + "day.pkreplay";
    WriteFile(day, text.substr(0, closeLine) + "3456000 close\n");
    const struct Case {
        const char* what;
        std::string replay;
        int64_t most;
        std::string complaint;  // empty: played
    } cases[] = {
        {"a day", day, 100000,
         day + ": the replay runs 3455999 frames (its close comes before frame 3456000), more "
               "than --max-frames 100000 allows; it was not played"},
        {"one frame more than allowed", replay, close - 2,
         replay + ": the replay runs " + std::to_string(close - 1) + " frames"},
        {"exactly as many as allowed", replay, close - 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string trace = s.dir + "t.jsonl";
        // A trace left by the case before would look like a frame played in this one.
        fs::remove(trace);
        const RunResult run = RunGame({"--headless", "--replay", c.replay, "--max-frames",
                                       std::to_string(c.most), "--trace", trace});
        if (c.complaint.empty()) {
            EXPECT_EQ(run.status, 0) << run.errors;
            EXPECT_EQ(run.output, std::vector<std::string>{s.Proof(kOwnFirst)});
            continue;
        }
        // Status 4 sets a replay that is merely too long for this checker apart from a damaged one
        // (2) and one under other rules (3).
        EXPECT_EQ(run.status, 4) << run.errors;
        EXPECT_TRUE(run.output.empty());
        EXPECT_NE(run.errors.find(c.complaint), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(trace)) << "a frame was played";
    }
}

// Anyone can check a fingerprint with sha256sum: the first 16 hex digits.
TEST(Replays, StartingFilesAreFingerprintedBySha256) {
    // A missing file gives the word "none" and never a hash, so it cannot be mistaken for an empty
    // one. The last case has a length of its own because of the NUL, and shows that the bytes are
    // hashed raw, with no line ends converted.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "none"},
        {"", "e3b0c44298fc1c14"},
        {"abc", "ba7816bf8f01cfea"},
        {std::string("\0\r\n", 3), "5016d27e02b85de4"},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(StartFingerprint(bytes), expected);
}

}  // namespace
}  // namespace pekorin
