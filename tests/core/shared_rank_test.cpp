// Two games on one Rank.txt, each in a process of its own, as a second window or a headless
// check beside the player's window would be: whichever saves last, what the other saved
// since it read the file stays, also when either is killed, holding the save's lock or not.
// And a save that finds the file damaged since, or the lock held for too long.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "os/file_lock.h"
#include "rules/scores.h"
#include "score_folder.h"
#include "world/reset_match.h"

namespace pekorin {
namespace {

using testing::ScoreFolder;
using testing::ScoreGame;

// The example file: hundred 790 … 100, lifetime 520, one-player 320 200 100, devices -1 1.
const std::string kExample = testing::RankFileWith(testing::kExampleRankValues);

// The example with value lines changed, by index as in kExampleRankValues.
std::string ExampleChanged(const std::vector<std::pair<size_t, std::string>>& changes) {
    std::vector<std::string> values = testing::kExampleRankValues;
    for (const auto& [index, value] : changes) values[index] = value;
    return testing::RankFileWith(values);
}

// What another game saved, damaged since by hand: kept as a backup before this game's
// save replaces it, and every value of it that can be read survives with this game's own
// change.
TEST(SharedRankFile, ADamagedFileWrittenMeanwhileIsKeptBeforeTheMergeReplacesIt) {
    ScoreFolder folder("shared-damaged");
    folder.Put("level.txt", testing::kGoodLevelFile);
    folder.Put("Rank.txt", kExample);
    ScoreGame game(folder.Dir());
    game.Start();
    const std::string meanwhile = ExampleChanged({{3, "60x"}, {10, "999"}, {11, "733"}});
    folder.Put("Rank.txt", meanwhile);
    game.form.joybutton1Click();
    EXPECT_EQ(game.Messages(), std::vector<std::string>{
                                   "えらーがえららでえらららら（お前なんか変なトコいじったろ）"});
    EXPECT_EQ(folder.Get("Rank.txt.bak"), meanwhile);
    EXPECT_EQ(folder.Get("Rank.txt"),
              testing::RankFileWith({"790", "700", "650", "500", "400", "300", "200", "150", "100",
                                     "0", "999", "733", "200", "100", "1", "1"}));
}

// A save that finds the lock held for longer than it waits says so and leaves the file; its
// change goes with the next save, applied with the next one's to what another saved since.
TEST(SharedRankFile, ASaveThatCannotHaveTheLockGoesWithTheNextOne) {
    ScoreFolder folder("shared-held");
    folder.Put("level.txt", testing::kGoodLevelFile);
    folder.Put("Rank.txt", kExample);
    ScoreGame game(folder.Dir());
    game.Start();
    game.form.files.LockPatience = std::chrono::milliseconds(0);
    {
        const Result<FileLock> held =
            LockFile(folder.Path("Rank.txt.lock"), std::chrono::milliseconds(0));
        ASSERT_TRUE(held && held->Held());
        game.form.joybutton1Click();
        ASSERT_EQ(game.Messages().size(), 1u);
        EXPECT_NE(game.Messages()[0].find("Rank.txt.lock in "), std::string::npos)
            << game.Messages()[0];
        EXPECT_EQ(folder.Get("Rank.txt"), kExample);
    }
    folder.Put("Rank.txt", ExampleChanged({{10, "999"}}));
    game.form.joyButton2Click();
    EXPECT_EQ(game.Messages().size(), 1u);
    EXPECT_EQ(folder.Get("Rank.txt"), ExampleChanged({{10, "999"}, {14, "1"}, {15, "-1"}}));
}

// One match of the mode, its critters all caught when the clock stood at `elapsed`, and its
// score entered as the frame routine enters it: into the table and the lifetime count,
// saved at once.
void ClearAMatch(ScoreGame& game, Mode mode, int32_t elapsed) {
    GameState& s = game.s;
    testing::EnterMode(s, mode);
    s.FramesPerSecond = 40;
    s.Critters.resize(mode == Mode::Hundred ? 100 : 6);
    ResetMatch(s, game.form.game.random);
    s.TimeLimit = mode == Mode::Hundred ? 800 : 1640;
    s.Elapsed = elapsed;
    for (TCritter& c : s.Critters) c.Dead = true;
    s.Caught = s.CritterCount();
    EnterScores(s, game.form.io);
    // The step asks for the save; the machine makes it before the next frame.
    if (std::exchange(game.form.log.scoresChanged, false)) game.form.ScoresChanged();
}

// The steps a game takes when the test says so.
enum Step : char {
    Solo733 = 's',      // a one-player record: 733, and 733 more in the lifetime count
    Hundred720 = 'h',   // a hundred-critter record: 720, and 720 more in the lifetime count
    SwitchP1 = 'd',     // player 1's device switched (to the pad, from the example's mouse)
    SaveForEver = 'l',  // one-player matches of 100 points, which take no place, each saved
    End = 'e',          // the game ends, which saves too
};

void Take(ScoreGame& game, char step, int fd) {
    switch (step) {
        case Solo733:
            ClearAMatch(game, Mode::Solo, 1640 - 2 * 733);
            break;
        case Hundred720:
            ClearAMatch(game, Mode::Hundred, 800 - 720);
            break;
        case SwitchP1:
            game.form.joybutton1Click();
            break;
        case SaveForEver:
            for (int saved = 1;; ++saved) {
                ClearAMatch(game, Mode::Solo, 1640 - 2 * 100);
                testing::WriteReport(fd, "saved " + std::to_string(saved) + "\n");
            }
        case End:
            game.form.FormDestroy();
            break;
    }
}

// A game in a child process that started up (read the files) before the constructor
// returns and then takes each step when told: a letter down one pipe, answered with its
// messages and "done" up the other once the step and its save are over. Its own checks
// would go unseen, so the test judges what it reports and what it leaves on the disk.
class GameProcess {
  public:
    explicit GameProcess(const std::string& dir) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            close(down[1]);
            close(up[0]);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            Serve(dir, down[0], up[1]);
        }
        close(down[0]);
        close(up[1]);
        down_ = down[1];
        up_ = up[0];
        Await();
    }
    ~GameProcess() {
        Kill();
        close(down_);
        close(up_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Takes the step and waits for it to be over; the messages the game showed meanwhile.
    std::vector<std::string> Do(char step) {
        Send(step);
        return Await();
    }
    void Send(char step) {
        if (write(down_, &step, 1) != 1) throw std::runtime_error("the game is gone");
    }
    // The next line the game reports; none when it is gone or says nothing for two minutes
    // (a hang fails rather than blocking the suite).
    std::optional<std::string> Line(int waitMs = 120000) {
        while (true) {
            const size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            pollfd p{up_, POLLIN, 0};
            if (poll(&p, 1, waitMs) != 1) return std::nullopt;
            char chunk[4096];
            const ssize_t n = read(up_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    [[noreturn]] static void Serve(const std::string& dir, int down, int up) {
        ScoreGame game(dir);
        game.Start();
        size_t told = 0;
        auto report = [&] {
            std::string lines;
            for (; told < game.Messages().size(); ++told)
                lines += "message: " + game.Messages()[told] + "\n";
            testing::WriteReport(up, lines + "done\n");
        };
        report();
        char step = 0;
        while (read(down, &step, 1) == 1) {
            Take(game, step, up);
            report();
            if (step == End) break;
        }
        _exit(0);
    }

    std::vector<std::string> Await() {
        std::vector<std::string> messages;
        while (const std::optional<std::string> line = Line()) {
            if (*line == "done") return messages;
            if (line->starts_with("message: ")) messages.push_back(line->substr(9));
        }
        throw std::runtime_error("the game stopped answering");
    }

    pid_t pid_ = -1;
    int down_ = -1;
    int up_ = -1;
    std::string buffer_;
};

// The example after the steps of both games, in whatever order they were saved.
std::string ExampleWith(bool solo, bool hundred, bool switched, int32_t morePoints = 0) {
    std::vector<std::string> values = testing::kExampleRankValues;
    if (hundred) {
        values.insert(values.begin() + 1, "720");
        values.erase(values.begin() + 10);
    }
    values[10] = std::to_string(520 + (solo ? 733 : 0) + (hundred ? 720 : 0) + morePoints);
    if (solo) values[11] = "733", values[12] = "320", values[13] = "200";
    if (switched) values[14] = "1";
    return testing::RankFileWith(values);
}

struct Turn {
    int game;  // 0 or 1
    char step;
};

struct OrderCase {
    const char* name;
    std::vector<Turn> turns;
    std::string expected;
};

// Both games read the file before either saves; each then saves its own changes at once,
// in every order, and the file keeps both.
TEST(SharedRankFile, EachGameKeepsWhatTheOtherSavedSinceItRead) {
    const OrderCase cases[] = {
        {"the record first, the older game ends later with nothing of its own",
         {{1, Solo733}, {1, End}, {0, End}},
         ExampleWith(true, false, false)},
        {"the record first, then the other's record and device",
         {{0, Solo733}, {1, Hundred720}, {1, SwitchP1}, {0, End}, {1, End}},
         ExampleWith(true, true, true)},
        {"the other's record and device first, then the record",
         {{1, Hundred720}, {1, SwitchP1}, {0, Solo733}, {1, End}, {0, End}},
         ExampleWith(true, true, true)},
        {"saves taking turns",
         {{0, Solo733}, {1, SwitchP1}, {0, Hundred720}, {1, Solo733}, {0, End}, {1, End}},
         testing::RankFileWith({"790", "720", "700", "650", "600", "500", "400", "300", "200",
                                "150", "2706", "733", "733", "320", "1", "1"})},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreFolder folder("shared");
        folder.Put("level.txt", testing::kGoodLevelFile);
        folder.Put("Rank.txt", kExample);
        GameProcess games[] = {GameProcess(folder.Dir()), GameProcess(folder.Dir())};
        for (const Turn& turn : c.turns)
            EXPECT_EQ(games[turn.game].Do(turn.step), std::vector<std::string>{})
                << "game " << turn.game << ", step " << turn.step;
        EXPECT_EQ(folder.Get("Rank.txt"), c.expected);
    }
}

// One of the two dies: after its save, so that only the other saves later, or before it
// saves anything.
TEST(SharedRankFile, AGameKilledBeforeOrAfterItsSaveCostsTheOtherNothing) {
    const struct Case {
        const char* name;
        std::vector<Turn> before;  // then game 0 is killed
        std::vector<Turn> after;
        std::string expected;
    } cases[] = {
        {"killed after its record",
         {{0, Solo733}},
         {{1, SwitchP1}, {1, End}},
         ExampleWith(true, false, true)},
        {"killed after its record, the other's own record after it",
         {{1, Hundred720}, {0, Solo733}},
         {{1, End}},
         ExampleWith(true, true, false)},
        {"killed before it saved anything",
         {{1, Solo733}},
         {{1, End}},
         ExampleWith(true, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreFolder folder("shared-kill");
        folder.Put("level.txt", testing::kGoodLevelFile);
        folder.Put("Rank.txt", kExample);
        GameProcess games[] = {GameProcess(folder.Dir()), GameProcess(folder.Dir())};
        for (const Turn& turn : c.before) EXPECT_EQ(games[turn.game].Do(turn.step).size(), 0u);
        games[0].Kill();
        for (const Turn& turn : c.after) EXPECT_EQ(games[turn.game].Do(turn.step).size(), 0u);
        EXPECT_EQ(folder.Get("Rank.txt"), c.expected);
    }
}

// The lines of a file the game wrote, without their CR LF.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// A game that saves over and over is killed while it holds the lock of the save (found held
// by the test just before) or while the test holds it: the other game, which read the file
// before any of those saves, still gets the lock, saves its record without a word, and
// keeps every point those saves added.
TEST(SharedRankFile, AGameKilledHoldingTheLockOrWaitingForItLosesNothingSaved) {
    constexpr int kRounds = 12;
    // Looks at the lock this often at most before giving up on finding it held.
    constexpr int kLooks = 2000;
    int killedHolding = 0;
    for (int round = 0; round < kRounds; ++round) {
        const bool testHolds = round % 3 == 2;
        SCOPED_TRACE("round " + std::to_string(round) +
                     (testHolds ? ", the test holds the lock" : ", the game holds the lock"));
        ScoreFolder folder("shared-lock");
        folder.Put("level.txt", testing::kGoodLevelFile);
        folder.Put("Rank.txt", kExample);
        const std::string lock = folder.Path("Rank.txt.lock");
        GameProcess saver(folder.Dir());
        GameProcess other(folder.Dir());
        // The saves it has reported; at most one more may reach the disk unreported.
        int32_t reported = 0;
        const auto nextSave = [&](int waitMs) {
            const std::optional<std::string> line = saver.Line(waitMs);
            if (line && line->starts_with("saved ")) reported = std::stoi(line->substr(6));
            return line.has_value();
        };
        saver.Send(SaveForEver);
        // A few saves first, so that the kill comes amid them.
        for (int k = 0; k < 1 + round % 4; ++k) ASSERT_TRUE(nextSave(120000)) << "no save";
        if (testHolds) {
            Result<FileLock> held = LockFile(lock, std::chrono::seconds(60));
            ASSERT_TRUE(held && held->Held()) << held.error();
            saver.Kill();
        } else {
            bool found = false;
            for (int look = 0; look < kLooks && !found; ++look) {
                // Free: let go of it at once, and look again after the next save.
                found = !LockFile(lock, std::chrono::milliseconds(0));
                if (!found) {
                    ASSERT_TRUE(nextSave(120000)) << "the saves stopped";
                }
            }
            saver.Kill();
            EXPECT_TRUE(found) << "the game that saves never held the lock";
            killedHolding += found;
        }
        while (nextSave(0)) {
        }
        const std::vector<std::string> killedAt = LinesOf(folder.Get("Rank.txt"));
        ASSERT_EQ(killedAt.size(), 17u);
        const int32_t onDisk = (std::stoi(killedAt[11]) - 520) / 100;
        EXPECT_TRUE(onDisk == reported || onDisk == reported + 1)
            << onDisk << " saves on the disk, " << reported << " reported";

        EXPECT_EQ(other.Do(Solo733), std::vector<std::string>{});
        EXPECT_EQ(other.Do(End), std::vector<std::string>{});
        EXPECT_EQ(folder.Get("Rank.txt"), ExampleWith(true, false, false, 100 * onDisk));
    }
    RecordProperty("KilledHoldingTheLock", killedHolding);
}

}  // namespace
}  // namespace pekorin
