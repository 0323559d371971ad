// A machine that dies while the game saves: a child that saves over and over is killed
// with SIGKILL at random moments. Whenever it dies, Rank.txt is one that the game wrote
// whole, the one before a save or the one after it, and the next start leaves no
// temporary file behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "score_folder.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;
using testing::ScoreFolder;
using testing::ScoreGame;

constexpr int kKills = 200;
// Saves until killed; a child that outlives its parent stops by itself too.
constexpr int32_t kMostSaves = 1000000;

// The first save's number in a round; save k of the round writes lifetime count base + k.
int32_t Base(int round) {
    return 1000000 * (round + 1);
}

// Saves in a loop, each with a lifetime count of its own and a device switch, and tells
// the parent each save that is complete: a 4-byte number on fd.
[[noreturn]] void SaveUntilKilled(const std::string& dir, int round, int fd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    ScoreGame game(dir);
    game.Start();
    const int32_t started = 0;
    testing::WriteReport(fd, std::string(reinterpret_cast<const char*>(&started), 4));
    for (int32_t k = 1; k <= kMostSaves; ++k) {
        game.s.LifetimeCount = Base(round) + k;
        game.form.joybutton1Click();  // switches player 1's device and saves
        testing::WriteReport(fd, std::string(reinterpret_cast<const char*>(&k), 4));
    }
    _exit(0);
}

// The file save k of the round writes.
std::string SavedBy(int round, int32_t k, const std::vector<std::string>& startValues) {
    std::vector<std::string> values = startValues;
    values[10] = std::to_string(Base(round) + k);
    // Player 1 starts on the mouse; every save switches the device.
    values[14] = k % 2 == 1 ? "1" : "-1";
    return testing::RankFileWith(values);
}

TEST(SaveCrash, KilledAnywhereInASaveLeavesAWholeFileAndNoLeftovers) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    ScoreFolder folder("crash");
    folder.Put("level.txt", testing::kGoodLevelFile);
    // Every fourth round starts on a damaged file, so that kills also hit the backup.
    std::vector<std::string> damagedValues = testing::kExampleRankValues;
    damagedValues[3] = "60x";
    damagedValues[14] = "-1";
    const std::string damaged = testing::RankFileWith(damagedValues);
    std::vector<std::string> repairedValues = {"790", "700", "650", "500", "400",
                                               "300", "200", "150", "100", "0"};
    repairedValues.insert(repairedValues.end(), damagedValues.begin() + 10, damagedValues.end());
    std::vector<std::string> wholeValues = testing::kExampleRankValues;
    wholeValues[14] = "-1";
    const std::string whole = testing::RankFileWith(wholeValues);

    // How long one save takes here, as the child's reports come; a first guess at first.
    std::chrono::steady_clock::duration saveTime = std::chrono::milliseconds(15);
    int killedDuring = 0;  // before the save it was meant to cut short was complete
    int killedLater = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool fromDamaged = round % 4 == 3;
        const std::string before = fromDamaged ? damaged : whole;
        const std::vector<std::string>& startValues = fromDamaged ? repairedValues : wholeValues;
        folder.Put("Rank.txt", before);

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveUntilKilled(folder.Dir(), round, fds[1]);
        }
        close(fds[1]);
        // Killed at a random moment of save 1, 2 or 3: after the saves before it are
        // complete, within about as long as a save takes on this machine.
        const int32_t killIn = std::uniform_int_distribution<int32_t>(1, 3)(random);
        int32_t last = -1;
        auto reported = std::chrono::steady_clock::now();
        while (last < killIn - 1) {
            pollfd p{fds[0], POLLIN, 0};
            ASSERT_EQ(poll(&p, 1, 120000), 1) << "the child stopped saving";
            ASSERT_EQ(read(fds[0], &last, 4), 4);
            const auto now = std::chrono::steady_clock::now();
            if (last > 0) saveTime = now - reported;
            reported = now;
        }
        const auto window = std::chrono::duration_cast<std::chrono::microseconds>(saveTime);
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<int64_t>(0, window.count())(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (int32_t k = 0; read(fds[0], &k, 4) == 4;) last = k;
        close(fds[0]);
        if (last >= killIn) ++killedLater;
        if (last == killIn - 1) ++killedDuring;

        // The file of the last save that was told complete, or of the one after it.
        const std::string now = folder.Get("Rank.txt");
        const std::string lastSaved = last == 0 ? before : SavedBy(round, last, startValues);
        const std::string nextSaved = SavedBy(round, last + 1, startValues);
        ASSERT_TRUE(now == lastSaved || now == nextSaved) << "after save " << last << ":\n" << now;
        // A damaged file is kept whole before the first save replaces it.
        EXPECT_TRUE(!fromDamaged || now == before || fs::exists(folder.Path("Rank.txt.bak")));
        for (const std::string& name : folder.Files())
            if (name.starts_with("Rank.txt.bak")) {
                ASSERT_EQ(folder.Get(name), damaged) << name;
            }

        // The next start: no damage unless the first save never finished, nothing left over.
        ScoreGame next(folder.Dir());
        next.Start();
        EXPECT_EQ(next.Messages().size(), now == damaged ? 1u : 0u);
        for (const std::string& name : folder.Files())
            ASSERT_TRUE(name == "level.txt" || name.starts_with("Rank.txt")) << name;
    }
    // Kills that come after the save they were meant for still test something, but were
    // none to cut a save short the test would be hollow. Save times vary, so only a tenth
    // is asked for.
    EXPECT_GE(killedDuring, kKills / 10) << killedLater << " kills came after the save";
    RecordProperty("KillsDuringASave", killedDuring);
}

}  // namespace
}  // namespace pekorin
