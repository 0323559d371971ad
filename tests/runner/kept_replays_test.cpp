// The player's kept replays: what their names say, the listing of a folder that holds good,
// damaged and foreign files, the bound on the sessions kept, and deleting one.
#include "runner/kept_replays.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner/recording.h"
#include "tape/replay_file.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;

// A replay that runs `frames` frames and closes.
Replay ReplayOf(int64_t frames) {
    // The single Close event carries the length: its frame number is what the listing is later
    // expected to report, so ReplayOf(400) comes back with `frames` 400.
    Replay r;
    r.gameVersion = GameVersion();
    r.seed = 7;
    r.rankFile = "0\r\n";
    ScriptEvent close;
    close.frame = frames;
    close.command = ScriptCommand::Close;
    r.events.Append(close);
    return r;
}

// Gives each test a folder of its own, named after the process and the running test, so that
// suites running side by side do not list or delete each other's files.
class KeptReplaysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("pekorin_kept_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process number may have left when it died
        // before TearDown. A stray replay would upset the exact lists the tests compare.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Folder() const { return folder_.string(); }
    void Write(const std::string& name, int64_t frames) {
        // ASSERT_TRUE returns from this helper and not from the test that called it. After a
        // failed write the test goes on and fails again at its own checks.
        ASSERT_TRUE(WriteReplay((folder_ / name).string(), ReplayOf(frames)));
    }
    void WriteText(const std::string& name, const std::string& text) {
        // Binary mode writes the bytes as given, which matters for a replay cut in the middle. The
        // temporary stream closes at the end of the statement, so the file is complete before any
        // listing.
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Keeps the order of the listing, so that comparing the result with a vector checks the
        // sorting as well as the contents.
        for (const KeptReplay& r : ListKeptReplays(Folder())) names.push_back(r.fileName);
        return names;
    }

    fs::path folder_;
};

TEST(KeptReplayNames, SayKindModeScoreAndDate) {
    // An empty `score` means that the name tells none, which differs from a score of 0. In
    // "solo-88-2" the 88 is the score and the 2 only tells apart names of one second; "solo-1-2-3"
    // has a number too many and is no name of ours.
    const struct {
        std::string name;
        bool record, session;
        std::string mode;
        std::optional<int32_t> score;
        std::string madeAt;
    } cases[] = {
        {"20240102-030405-hundred-1234.pkreplay", true, false, "hundred", 1234, "20240102-030405"},
        // A second record in the same second.
        {"20240102-030405-solo-88-2.pkreplay", true, false, "solo", 88, "20240102-030405"},
        {"20240102-030405-solo-88-session.pkreplay", false, true, "solo", 88, "20240102-030405"},
        {"20240102-030405-versus-session.pkreplay", false, true, "versus", {}, "20240102-030405"},
        {"20240102-030405-versus-session-3.pkreplay", false, true, "versus", {}, "20240102-030405"},
        // The player's own names, and ours gone wrong: no kind, no mode, no date.
        {"my best.pkreplay", false, false, "", {}, ""},
        {"20240102-030405-golf-12.pkreplay", false, false, "", {}, ""},
        {"2024012-030405-solo-12.pkreplay", false, false, "", {}, ""},
        {"20240102-030405-solo.pkreplay", false, false, "", {}, ""},
        {"20240102-030405-solo-x1.pkreplay", false, false, "", {}, ""},
        {"20240102-030405-solo-1-2-3.pkreplay", false, false, "", {}, ""},
    };
    // Fields are compared for refused names too: "20240102-030405-golf-12" starts with a good
    // date, yet `madeAt` must stay empty. A name counts whole or not at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeptReplay r = ReadKeptName(c.name);
        EXPECT_EQ(r.record, c.record);
        EXPECT_EQ(r.session, c.session);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(r.madeAt, c.madeAt);
    }
    // What a session's name is made of reads back the same.
    const KeptReplay back =
        ReadKeptName(SessionReplayStem("20991231-235959", "hundred", 5) + kReplayExtension);
    // Ties SessionReplayStem to ReadKeptName: a change of the name's form in one of them alone
    // fails here.
    EXPECT_TRUE(back.session);
    EXPECT_EQ(back.score, 5);
    EXPECT_EQ(back.madeAt, "20991231-235959");
}

TEST_F(KeptReplaysTest, ListsEveryReplayNewestFirstDamagedOnesMarked) {
    // The files are written out of date order and with different lengths, so the checks below show
    // both that the listing sorts and that each length stays with its own name.
    Write("20240102-030405-hundred-1234.pkreplay", 1640);
    Write("20240301-000000-solo-session.pkreplay", 40);
    Write("20240102-030405-hundred-1234-2.pkreplay", 80);
    // Cut short, and not a replay at all, under our own names.
    const std::string good = ReplayText(ReplayOf(100));
    // The first half of a good replay starts like one but lacks its end, so it has to be found
    // damaged by its contents; its name is in order.
    WriteText("20240201-120000-solo-500.pkreplay", good.substr(0, good.size() / 2));
    WriteText("20231231-235959-versus-session.pkreplay", "hello\n");
    // Foreign files and a folder are no replays; a replay of the player's own name is.
    WriteText("notes.txt", "mine");
    WriteText(".pkreplay", "");
    fs::create_directories(folder_ / "old.pkreplay");
    Write("mine.pkreplay", 400);
    // A name without a date is placed by the time of its file. Now is later than the dates in the
    // other names, so this one must come first.
    fs::last_write_time(folder_ / "mine.pkreplay", fs::file_time_type::clock::now());

    const std::vector<KeptReplay> kept = ListKeptReplays(Folder());
    std::vector<std::string> names;
    for (const KeptReplay& r : kept) names.push_back(r.fileName);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "mine.pkreplay",  // dated by its file: now
                         "20240301-000000-solo-session.pkreplay",
                         "20240201-120000-solo-500.pkreplay",
                         "20240102-030405-hundred-1234-2.pkreplay",
                         "20240102-030405-hundred-1234.pkreplay",
                         "20231231-235959-versus-session.pkreplay",
                     }));
    // Stops the test here if the count is wrong, since the lines below index up to kept[5].
    ASSERT_EQ(kept.size(), 6u);
    // Fifteen characters are eight digits, a hyphen and six digits, the same form as the dates in
    // names.
    EXPECT_EQ(kept[0].madeAt.size(), 15u);
    EXPECT_EQ(kept[0].frames, 400);
    EXPECT_FALSE(kept[0].Damaged());
    EXPECT_EQ(kept[1].frames, 40);
    EXPECT_TRUE(kept[2].Damaged());
    EXPECT_EQ(kept[2].frames, 0);
    EXPECT_EQ(kept[3].frames, 80);
    EXPECT_EQ(kept[4].frames, 1640);
    EXPECT_TRUE(kept[5].Damaged());
    EXPECT_TRUE(ListKeptReplays((folder_ / "missing").string()).empty());
}

TEST_F(KeptReplaysTest, DeletesOnlyAReplayOfTheFolder) {
    Write("20240102-030405-hundred-1234.pkreplay", 10);
    Write("20240103-030405-solo-5.pkreplay", 10);
    WriteText("notes.txt", "mine");
    fs::create_directories(folder_ / "inner");
    // A well-formed replay one folder down: its path alone is the reason to refuse it below.
    Write("inner/20240104-030405-solo-5.pkreplay", 10);
    ASSERT_TRUE(DeleteKeptReplay(Folder(), "20240103-030405-solo-5.pkreplay"));
    EXPECT_EQ(Names(), std::vector<std::string>{"20240102-030405-hundred-1234.pkreplay"});
    // The first name was deleted just above, so deleting it again must report failure. The "../"
    // path leads back to a replay that exists in this very folder and is still refused, as a name
    // must not contain a path.
    for (const std::string& refused : std::vector<std::string>{
             "20240103-030405-solo-5.pkreplay", "notes.txt",
             "inner/20240104-030405-solo-5.pkreplay",
             "../" + folder_.filename().string() + "/20240102-030405-hundred-1234.pkreplay", "",
             "inner"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(DeleteKeptReplay(Folder(), refused));
    }
    EXPECT_TRUE(fs::exists(folder_ / "notes.txt"));
    EXPECT_TRUE(fs::exists(folder_ / "inner/20240104-030405-solo-5.pkreplay"));
    EXPECT_EQ(Names(), std::vector<std::string>{"20240102-030405-hundred-1234.pkreplay"});
}

TEST_F(KeptReplaysTest, KeepsTheNewestSessionsWithinTheirBoundsAndEveryRecord) {
    Write("20200101-000000-solo-10.pkreplay", 10);
    Write("mine.pkreplay", 10);
    for (int day = 1; day <= 12; ++day) {
        // The leading zero keeps the date at eight digits: day 3 gives "20200103-120000". A
        // seven-digit date would not be read as a session's name.
        const std::string stamp =
            "202001" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-120000";
        Write(SessionReplayStem(stamp, "solo", day) + kReplayExtension, 10);
    }
    // Twelve sessions against a bound of ten: days 1 and 2 go. The record dated 1 January is older
    // than all of them and must stay.
    EXPECT_EQ(PruneSessionReplays(Folder(), kKeptSessions, kKeptSessionBytes), 2);
    std::vector<std::string> names = Names();
    EXPECT_EQ(names.size(), 12u) << "ten sessions, the record and the player's own";
    EXPECT_EQ(names.front(), "mine.pkreplay");
    EXPECT_EQ(names[1], "20200112-120000-solo-12-session.pkreplay");
    EXPECT_EQ(names[10], "20200103-120000-solo-3-session.pkreplay");
    EXPECT_EQ(names.back(), "20200101-000000-solo-10.pkreplay");

    // By size: the newest stays even when it alone is too large.
    const uintmax_t one = fs::file_size(folder_ / "20200112-120000-solo-12-session.pkreplay");
    // The sessions all hold the same ten-frame replay, so room for three of that size drops seven
    // of ten. Three sessions, the record and the player's own file make five names.
    EXPECT_EQ(PruneSessionReplays(Folder(), kKeptSessions, 3 * one), 7);
    EXPECT_EQ(Names().size(), 5u);
    EXPECT_EQ(PruneSessionReplays(Folder(), kKeptSessions, 1), 2);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"mine.pkreplay", "20200112-120000-solo-12-session.pkreplay",
                                        "20200101-000000-solo-10.pkreplay"}));

    // Keeping one more writes it and keeps the bound.
    const Result<std::string> kept = KeepSessionReplay(Folder(), ReplayOf(30), "versus", {});
    ASSERT_TRUE(kept) << kept.error();
    const KeptReplay read = ReadKeptName(fs::path(*kept).filename().string());
    EXPECT_TRUE(read.session);
    EXPECT_EQ(read.mode, "versus");
    // The three names left plus the new one. KeepSessionReplay applies its own bounds, not the one
    // byte passed above, under which the older session would have gone.
    EXPECT_EQ(Names().size(), 4u);
}

}  // namespace
}  // namespace pekorin
