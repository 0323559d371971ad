#include "store/rank_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "game/labels.h"
#include "score_folder.h"
#include "store/line_reader.h"
#include "world/rank_title.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using testing::TestForm;

const std::string kDamageMessage = "えらーがえららでえらららら（お前なんか変なトコいじったろ）";
const std::string& kHeadingCp932 = testing::kRankHeadingCp932;
const std::vector<std::string>& kExampleValues = testing::kExampleRankValues;
using testing::kGoodLevelFile;

std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    return testing::JoinLines(lines, end);
}

std::string ExampleRankFile(const std::string& end = "\r\n") {
    std::vector<std::string> lines = {kHeadingCp932};
    lines.insert(lines.end(), kExampleValues.begin(), kExampleValues.end());
    return Join(lines, end);
}

// The first `count` value lines of the example, under an arbitrary first line.
std::string ExamplePrefix(size_t count) {
    std::vector<std::string> lines = {"x"};
    lines.insert(lines.end(), kExampleValues.begin(), kExampleValues.begin() + count);
    return Join(lines);
}

class RankFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("pekorin_rank_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(dir_);
        t_.emplace(dir_.string() + "/");
        t_->form.files.RankFile = Path("Rank.txt");
        t_->form.files.LevelFile = Path("level.txt");
    }
    void TearDown() override {
        t_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void StartUp() {
        ReadRankFiles(t_->form.game.state, t_->form.files, t_->platform.messages);
        ConvertDevices(t_->form.game.state, t_->form.files, t_->platform.messages);
    }
    GameState& s() { return t_->s; }
    ScoreFiles& files() { return t_->form.files; }
    std::vector<std::string>& messages() { return t_->platform.messages; }

    // The example's value lines as the state holds them, in file order.
    std::vector<std::string> RankValues() {
        std::vector<std::string> values = s().Table(ScoreTable::Hundred).Entries;
        values.push_back(std::to_string(s().LifetimeCount));
        const std::vector<std::string>& solo = s().Table(ScoreTable::Solo).Entries;
        values.insert(values.end(), solo.begin(), solo.end());
        values.push_back(s().P1DeviceText);
        values.push_back(s().P2DeviceText);
        return values;
    }

    fs::path dir_;
    std::optional<TestForm> t_;
};

TEST_F(RankFiles, ReadsTheExampleWithEitherLineEnd) {
    for (const std::string end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end.size() == 2 ? "CR LF" : "LF");
        TearDown();
        SetUp();
        Put("Rank.txt", ExampleRankFile(end));
        Put("level.txt", kGoodLevelFile);
        StartUp();
        EXPECT_EQ(RankValues(), kExampleValues);
        EXPECT_EQ(s().LifetimeCount, 520);
        EXPECT_EQ(s().P1Device, -1);
        EXPECT_EQ(s().P2Device, 1);
        EXPECT_EQ(s().RankThresholds, (std::vector<std::string>{"900", "100"}));
        // ～ is U+FF5E in CP932 (Shift_JIS would give U+301C).
        EXPECT_EQ(s().RankNames, (std::vector<std::string>{"ペコリン名人", "見習い～"}));
        EXPECT_EQ(s().RankCountText, "2");
        EXPECT_TRUE(messages().empty());
    }
}

// A replay's game: the files live in memory; the disk beside them is neither read nor
// written, not even to keep a damaged file or to clear a save cut short.
TEST_F(RankFiles, FilesKeptInMemoryNeverTouchTheDisk) {
    const std::string damaged = ExamplePrefix(12) + "3\x81\r\n";
    const std::string onDisk = "x\r\n5\r\n";
    Put("Rank.txt", onDisk);
    Put(".Rank.txt.saving-abc123", "half");
    files().FilesInMemory.emplace();
    (*files().FilesInMemory)[Path("Rank.txt")] = damaged;
    (*files().FilesInMemory)[Path("level.txt")] = kGoodLevelFile;
    const std::vector<std::string> filesBefore = Files();
    StartUp();
    EXPECT_EQ(s().Table(ScoreTable::Hundred).Entries[0], "790") << "the file on the disk was read";
    EXPECT_EQ(s().RankNames.size(), 2u);
    EXPECT_EQ(messages(), std::vector<std::string>{kDamageMessage});

    s().Table(ScoreTable::Solo).Entries = {"90", "80", "70"};
    WriteRankFile(t_->form.game.state, t_->form.files, t_->platform.messages);
    const std::map<std::string, std::string> expected{
        {Path("Rank.txt"), kHeadingCp932 + "\r\n" +
                               Join({"790", "700", "650", "600", "500", "400", "300", "200", "150",
                                     "100", "520", "90", "80", "70", "-1", "-1"})},
        {Path("level.txt"), kGoodLevelFile}};
    EXPECT_EQ(*files().FilesInMemory, expected);
    EXPECT_EQ(Files(), filesBefore);
    EXPECT_EQ(Get("Rank.txt"), onDisk);

    // A file missing from memory is missing, whatever the disk holds.
    TearDown();
    SetUp();
    Put("Rank.txt", ExampleRankFile());
    Put("level.txt", kGoodLevelFile);
    files().FilesInMemory.emplace();
    StartUp();
    EXPECT_EQ(s().LifetimeCount, 0);
    EXPECT_TRUE(s().RankNames.empty());
}

TEST_F(RankFiles, FileWrittenByTheGameComesBackByteForByte) {
    const std::string original = ExampleRankFile();
    Put("Rank.txt", original);
    Put("level.txt", kGoodLevelFile);
    StartUp();
    WriteRankFile(t_->form.game.state, t_->form.files, t_->platform.messages);
    EXPECT_EQ(Get("Rank.txt"), original);
    // Replaced through a temporary file that is gone afterwards; the save's lock stays.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Rank.txt", "Rank.txt.lock", "level.txt"}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(RankFiles, LineOneIsIgnoredAndWrittenAsTheGamesOwn) {
    // Even bytes that are not CP932 at all are passed over.
    Put("Rank.txt", Join({"\xff\xfe anything"}) + ExamplePrefix(16).substr(3));
    Put("level.txt", kGoodLevelFile);
    StartUp();
    EXPECT_EQ(RankValues(), kExampleValues);
    EXPECT_TRUE(messages().empty());
    WriteRankFile(t_->form.game.state, t_->form.files, t_->platform.messages);
    EXPECT_EQ(Get("Rank.txt"), ExampleRankFile());
}

TEST_F(RankFiles, NoTitlesIsAValidTitleFile) {
    Put("Rank.txt", ExampleRankFile());
    Put("level.txt", Join({"titles", "0", "thresholds", "names"}));
    StartUp();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(s().RankCountText, "0");
    EXPECT_TRUE(s().RankNames.empty());
    EXPECT_TRUE(s().RankThresholds.empty());
}

// The example's value lines as start-up leaves them when only the first `count` were read.
std::vector<std::string> FirstValuesRead(size_t count) {
    std::vector<std::string> values(16, "");
    values[10] = "0";  // the lifetime count starts at 0
    for (size_t i = 0; i < count; ++i) values[i] = kExampleValues[i];
    return values;
}

// The example with value line `line` (2 to 17) replaced.
std::string ExampleWithLine(size_t line, const std::string& text) {
    std::vector<std::string> values = kExampleValues;
    values[line - 2] = text;
    std::vector<std::string> lines = {kHeadingCp932};
    lines.insert(lines.end(), values.begin(), values.end());
    return Join(lines);
}

struct DamageCase {
    const char* name;
    std::optional<std::string> rank;   // nullopt: no Rank.txt
    std::optional<std::string> level;  // nullopt: no level.txt
    std::vector<std::string> values;   // the value lines as the state then holds them
    bool titlesRead;
};

TEST_F(RankFiles, DamagedLinesCostOnlyThemselvesAndAreReportedOnce) {
    const std::string rank = ExampleRankFile();
    // A damaged table entry drops to the bottom of its table; the lines after it still count.
    std::vector<std::string> hundredDamaged = kExampleValues;
    hundredDamaged.erase(hundredDamaged.begin() + 3);
    hundredDamaged.insert(hundredDamaged.begin() + 9, "");
    std::vector<std::string> soloDamaged = FirstValuesRead(12);
    soloDamaged[12] = "1";
    std::vector<std::string> lifetimeDamaged = kExampleValues;
    lifetimeDamaged[10] = "0";
    const std::vector<DamageCase> cases = {
        {"no level.txt", rank, std::nullopt, kExampleValues, false},
        {"title count not a number", rank, Join({"t", "lots", "t", "900", "t", "A"}),
         kExampleValues, false},
        {"negative title count", rank, Join({"t", "-3", "t", "t"}), kExampleValues, false},
        {"huge title count", rank, Join({"t", "2000000000", "t", "t"}), kExampleValues, false},
        {"more titles than lines", rank, Join({"t", "5", "t", "900", "100", "t", "A", "B"}),
         kExampleValues, false},
        {"no Rank.txt", std::nullopt, kGoodLevelFile, FirstValuesRead(0), true},
        {"empty Rank.txt", "", kGoodLevelFile, FirstValuesRead(0), true},
        {"Rank.txt ends early", ExamplePrefix(7), kGoodLevelFile, FirstValuesRead(7), true},
        {"lifetime count not a number", ExampleWithLine(12, "many"), kGoodLevelFile,
         lifetimeDamaged, true},
        {"table entry not a number", ExampleWithLine(5, "60x"), kGoodLevelFile, hundredDamaged,
         true},
        {"invalid CP932 in a table entry", ExamplePrefix(12) + "1\x81\x20\r\n1\r\n", kGoodLevelFile,
         soloDamaged, true},
        {"both damaged", ExamplePrefix(3), std::nullopt, FirstValuesRead(3), false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.rank) Put("Rank.txt", *c.rank);
        if (c.level) Put("level.txt", *c.level);
        StartUp();
        EXPECT_EQ(messages(), std::vector<std::string>{kDamageMessage});
        EXPECT_EQ(RankValues(), c.values);
        EXPECT_EQ(s().RankNames.size(), c.titlesRead ? 2u : 0u);
        // The first save keeps a damaged Rank.txt as it was.
        WriteRankFile(t_->form.game.state, t_->form.files, t_->platform.messages);
        const bool damaged = c.rank && c.values != kExampleValues;
        EXPECT_EQ(fs::exists(Path("Rank.txt.bak")), damaged);
        if (damaged) {
            EXPECT_EQ(Get("Rank.txt.bak"), *c.rank);
        }
    }
}

// Whatever start-up read, the file the game writes is read back whole, and every value
// that was readable survives: the lifetime count, the devices, each table's entries in
// their order.
TEST_F(RankFiles, WhatTheGameWritesReadsBackWholeWithEveryReadableValue) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"table entry not a number", ExampleWithLine(5, "60x")},
        {"entries of both tables damaged", ExampleWithLine(3, "") + "ignored extra line\r\n"},
        {"solo entry not CP932", ExampleWithLine(14, "2\x81")},
        {"lifetime count too large", ExampleWithLine(12, "99999999999")},
        {"lifetime count with words after it", ExampleWithLine(12, "520 catches")},
        {"unknown device", ExampleWithLine(16, "2")},
        {"ends early", ExamplePrefix(5)},
        {"no line breaks at all", "400"},
        {"binary noise", std::string("\x00\xff\r\r\n\x81\n-\n", 9)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        Put("Rank.txt", bytes);
        Put("level.txt", kGoodLevelFile);
        StartUp();
        const GameState before = s();
        WriteRankFile(t_->form.game.state, t_->form.files, t_->platform.messages);
        const std::string written = Get("Rank.txt");

        TearDown();
        SetUp();
        Put("Rank.txt", written);
        Put("level.txt", kGoodLevelFile);
        StartUp();
        EXPECT_TRUE(messages().empty()) << "the game's own file reads as damaged";
        // The readable entries in their order; the damaged ones, at the bottom, became 0.
        auto expected = [](const auto& table) {
            std::vector<std::string> kept;
            for (const std::string& entry : table)
                if (ParseInteger(entry)) kept.push_back(entry);
            kept.resize(table.size(), "0");
            return kept;
        };
        EXPECT_EQ(expected(before.Table(ScoreTable::Hundred).Entries),
                  s().Table(ScoreTable::Hundred).Entries);
        EXPECT_EQ(expected(before.Table(ScoreTable::Solo).Entries),
                  s().Table(ScoreTable::Solo).Entries);
        EXPECT_EQ(s().LifetimeCount, before.LifetimeCount);
        EXPECT_EQ(s().P1Device, before.P1Device);
        EXPECT_EQ(s().P2Device, before.P2Device);
    }
}

// Where the line ends of a score file are visibly broken, each value stays in its own table
// as far as the lines can tell, the player is told, and the file is kept as it was. A file
// whose lines are whole reads as it always did.
TEST_F(RankFiles, BrokenLineEndsKeepEachValueInItsTable) {
    const std::string rank = ExampleRankFile();
    // The example's bytes with `what` put for the first `from` after the heading.
    const auto changed = [&](const std::string& from, const std::string& what) {
        std::string text = rank;
        return text.replace(text.find(from, kHeadingCp932.size()), from.size(), what);
    };
    std::vector<std::string> withoutLifetime = kExampleValues;
    withoutLifetime[9] = "";
    withoutLifetime[10] = "0";
    withoutLifetime[11] = "200";
    withoutLifetime[12] = "100";
    withoutLifetime[13] = "";
    std::vector<std::string> withoutFirstDevice = kExampleValues;
    withoutFirstDevice[14] = "";
    std::vector<std::string> withoutAnEntry = kExampleValues;
    withoutAnEntry.erase(withoutAnEntry.begin() + 2);
    withoutAnEntry.insert(withoutAnEntry.begin() + 9, "");
    std::string splitAndMerged = changed("\r\n650\r\n", "\r\n6\r\n50\r\n");
    splitAndMerged.erase(splitAndMerged.find("\n520\r\n") + 5, 1);
    const struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> values;
        bool rearranged;
        bool reported = rearranged;  // and kept
    } cases[] = {
        {"a CR that lost its LF in a table", changed("650\r\n", "650\r"), kExampleValues, true},
        {"a CR that lost its LF after the lifetime count", changed("520\r\n", "520\r"),
         kExampleValues, true},
        {"two CRs that lost their LFs", changed("100\r\n520\r\n", "100\r520\r"), kExampleValues,
         true},
        {"an entry split over two lines", changed("\r\n650\r\n", "\r\n65\r\n0\r\n"), kExampleValues,
         true},
        {"a one-player entry split by an LF", changed("\r\n320\r\n", "\r\n3\n20\r\n"),
         kExampleValues, true},
        // "-" may as well be a line too many above a first device "1".
        {"a device split over two lines", changed("\r\n-1\r\n", "\r\n-\r\n1\r\n"),
         withoutFirstDevice, true},
        {"an entry split and another line lost its LF", splitAndMerged, kExampleValues, true},
        // The order of the table shows where the lost line was.
        {"a table entry missing", changed("\r\n650\r\n", "\r\n"), withoutAnEntry, true},
        // Nothing shows where the lost line was: what could have come from either side of
        // the lifetime count is dropped rather than put in another table.
        {"the lifetime count missing", changed("\r\n520\r\n", "\r\n"), withoutLifetime, true},
        // Read from the top, but what follows the devices is left out, and said so.
        {"a line of words at the end", rank + "words\r\n", kExampleValues, false, true},
        // Whole lines, as they always read.
        {"a CR inside the heading", "{\r}\r\n" + rank.substr(kHeadingCp932.size() + 2),
         kExampleValues, false},
        {"an empty line at the end", rank + "\r\n", kExampleValues, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Put("Rank.txt", c.bytes);
        Put("level.txt", kGoodLevelFile);
        StartUp();
        EXPECT_EQ(RankValues(), c.values);
        EXPECT_EQ(files().RankLinesRearranged, c.rearranged);
        EXPECT_EQ(messages().size(), c.reported ? 2u : 0u);
        if (c.reported) {
            EXPECT_EQ(messages()[0], kDamageMessage);
            EXPECT_NE(messages()[1].find("Rank.txt.bak"), std::string::npos);
        }
        WriteRankFile(t_->form.game.state, t_->form.files, t_->platform.messages);
        EXPECT_EQ(fs::exists(Path("Rank.txt.bak")), c.reported);
        if (c.reported) {
            EXPECT_EQ(Get("Rank.txt.bak"), c.bytes);
        }
    }
}

TEST_F(RankFiles, ThresholdThatIsNoNumberStillLeavesEveryTitleNamed) {
    Put("Rank.txt", ExampleRankFile());
    Put("level.txt",
        Join({"titles", "3", "thresholds", "900", "lots", "100", "names", "A", "B", "C"}));
    StartUp();
    EXPECT_EQ(messages(), std::vector<std::string>{kDamageMessage});
    EXPECT_EQ(s().RankThresholds, (std::vector<std::string>{"900", "lots", "100"}));
    EXPECT_EQ(s().RankNames, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(files().RankFileNeedsBackup);
    // 520 passes only the last threshold, and that title has its name.
    ShowRankTitle(t_->form.game.state);
    ShowControls(t_->form.game);
    EXPECT_EQ(t_->form.game.nowranking.caption, "格付 ：C");
}

TEST_F(RankFiles, UnknownDeviceFallsBackToMouseAndKeyboard) {
    struct Case {
        const char* p1;
        const char* p2;
        int32_t p1Device, p2Device;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"1", "-1", 1, -1, false}, {"0", "7", -1, -1, true},   {"abc", "1", -1, 1, true},
        {"-1", "", -1, -1, true},  {" 1", "1 ", -1, -1, true}, {"-2", "2", -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.p1) + " / " + c.p2);
        TearDown();
        SetUp();
        Put("Rank.txt", ExamplePrefix(14) + Join({c.p1, c.p2}));
        Put("level.txt", kGoodLevelFile);
        StartUp();
        EXPECT_EQ(s().P1Device, c.p1Device);
        EXPECT_EQ(s().P2Device, c.p2Device);
        EXPECT_EQ(messages().size(), c.reported ? 1u : 0u);
    }
}

TEST_F(RankFiles, DeviceDamageAfterAReadingFailureIsNotReportedAgain) {
    Put("Rank.txt", ExamplePrefix(5));  // no device lines at all
    StartUp();                          // and no level.txt
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(s().P1Device, -1);
    EXPECT_EQ(s().P2Device, -1);
}

TEST_F(RankFiles, DamagedFileIsKeptAsBackupBeforeTheFirstSave) {
    const std::string damaged = ExamplePrefix(12) + "3\x81\r\n";
    Put("Rank.txt", damaged);
    Put("level.txt", kGoodLevelFile);
    StartUp();
    s().Table(ScoreTable::Solo).Entries = {"90", "80", "70"};
    WriteRankFile(t_->form.game.state, t_->form.files, t_->platform.messages);
    EXPECT_EQ(Get("Rank.txt.bak"), damaged);
    const std::string written = Get("Rank.txt");
    EXPECT_EQ(written, kHeadingCp932 + "\r\n" +
                           Join({"790", "700", "650", "600", "500", "400", "300", "200", "150",
                                 "100", "520", "90", "80", "70", "-1", "-1"}));

    // A later save of the same run replaces only the new file.
    s().LifetimeCount = 600;
    WriteRankFile(t_->form.game.state, t_->form.files, t_->platform.messages);
    EXPECT_EQ(Get("Rank.txt.bak"), damaged);
    EXPECT_NE(Get("Rank.txt"), written);
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"Rank.txt", "Rank.txt.bak", "Rank.txt.lock", "level.txt"}));
}

// Start-up keeps a damaged file at once, and once only, however many of its lines were
// damaged: a table entry, and a device found wanting only after the reading.
TEST_F(RankFiles, DamagedFileIsKeptAtStartUpOnce) {
    std::vector<std::string> values = kExampleValues;
    values[3] = "60x";
    values[15] = "7";
    const std::string damaged = testing::RankFileWith(values);
    Put("Rank.txt", damaged);
    Put("level.txt", kGoodLevelFile);
    StartUp();
    EXPECT_EQ(Files(), (std::vector<std::string>{"Rank.txt", "Rank.txt.bak", "level.txt"}));
    EXPECT_EQ(Get("Rank.txt.bak"), damaged);
    WriteRankFile(t_->form.game.state, t_->form.files, t_->platform.messages);
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"Rank.txt", "Rank.txt.bak", "Rank.txt.lock", "level.txt"}));
    EXPECT_EQ(Get("Rank.txt.bak"), damaged);
}

TEST_F(RankFiles, WholeFileNeedsNoBackup) {
    Put("Rank.txt", ExampleRankFile());
    Put("level.txt", kGoodLevelFile);
    StartUp();
    s().LifetimeCount = 700;
    WriteRankFile(t_->form.game.state, t_->form.files, t_->platform.messages);
    EXPECT_FALSE(fs::exists(Path("Rank.txt.bak")));
    EXPECT_NE(Get("Rank.txt").find("\r\n700\r\n"), std::string::npos);
}

TEST_F(RankFiles, FailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string original = ExampleRankFile();
    Put("Rank.txt", original);
    Put("level.txt", kGoodLevelFile);
    StartUp();

    // A name that cannot be replaced: the write fails at the rename.
    files().RankFile = Path("blocked");
    fs::create_directories(Path("blocked/inside"));
    WriteRankFile(t_->form.game.state, t_->form.files, t_->platform.messages);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(fs::is_directory(Path("blocked/inside")));
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"Rank.txt", "blocked", "blocked.lock", "level.txt"}));
}

// Each start on a damaged file keeps it before the first save; no backup is ever written
// over, the first one stays for good and of the later ones the newest five.
TEST(RankBackups, FirstStaysLaterOnesTakeNewNumbersNewestFiveKept) {
    testing::ScoreFolder folder("backups");
    folder.Put("level.txt", kGoodLevelFile);
    std::vector<std::string> damaged;
    for (int start = 1; start <= 8; ++start) {
        std::vector<std::string> values = kExampleValues;
        values[3] = "bad" + std::to_string(start);
        damaged.push_back(testing::RankFileWith(values));
        folder.Put("Rank.txt", damaged.back());
        testing::ScoreGame game(folder.Dir());
        game.Start();
        game.Save();
        game.Save();  // a later save of the same run keeps no second backup
        ASSERT_EQ(game.Messages(), std::vector<std::string>{kDamageMessage});
    }
    EXPECT_EQ(folder.Get("Rank.txt.bak"), damaged[0]);
    for (int n = 3; n <= 7; ++n)
        EXPECT_EQ(folder.Get("Rank.txt.bak." + std::to_string(n)), damaged[n]);
    EXPECT_EQ(folder.Files(),
              (std::vector<std::string>{"Rank.txt", "Rank.txt.bak", "Rank.txt.bak.3",
                                        "Rank.txt.bak.4", "Rank.txt.bak.5", "Rank.txt.bak.6",
                                        "Rank.txt.bak.7", "Rank.txt.lock", "level.txt"}));
}

TEST(RankBackups, OnlyTheGamesOwnNamesCount) {
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"Rank.txt.bak", 0},     {"Rank.txt.bak.1", 1},
        {"Rank.txt.bak.42", 42}, {"Rank.txt.bak.0", {}},
        {"Rank.txt.bak.07", {}}, {"Rank.txt.bak.-1", {}},
        {"Rank.txt.bak.", {}},   {"Rank.txt.bak.1x", {}},
        {"Rank.txt.backup", {}}, {"Rank.txt.bak.99999999999", {}},
        {"level.txt.bak", {}},   {"Rank.txt", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(BackupNumber(c.name, "Rank.txt"), c.number) << c.name;
}

}  // namespace
}  // namespace pekorin
