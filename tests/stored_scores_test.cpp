// The executable's stored scores across starts, odd files and stop signals during start-up,
// and what a stop then leaves of the session's --record replay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data_dir.h"
#include "tape/replay_file.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;

const std::string kDamageMessage = "えらーがえららでえらららら（お前なんか変なトコいじったろ）";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct Outcome {
    int status = -1;  // the exit status; 128 + N when ended by signal N; -1 when it hung
    std::string errors;
};

// The game, run as a player's shell or a test would run it. With `stopsHeldOff`, SIGINT and
// SIGTERM are held off when it starts, and `waitingSignal` is already waiting: a stop then
// arrives the moment the game takes the signals over. Held-off signals survive exec; a
// signal that came before the process runs any code of its own (while the loader maps
// the libraries) would end it as if it had never started, and no program can help that.
class Game {
  public:
    Game(const std::vector<std::string>& args, bool stopsHeldOff = false, int waitingSignal = 0,
         const std::vector<std::pair<std::string, std::string>>& env = {},
         const char* exe = PEKORIN_EXE) {
        errPath_ = fs::temp_directory_path() / ("pekorin_scores_err_" + std::to_string(getpid()) +
                                                "_" + std::to_string(++count_));
        // Held off from before the fork, so that no stop sent right after it comes too soon.
        sigset_t stops;
        sigset_t before;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stops, &before);
        pid_ = fork();
        if (pid_ != 0) {
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
            return;
        }
        const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(nothing, 1);
        dup2(err, 2);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        if (waitingSignal) raise(waitingSignal);
        if (!stopsHeldOff) pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
        std::vector<char*> argv = {const_cast<char*>(exe)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe, argv.data());
        _exit(127);
    }
    ~Game() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove(errPath_);
    }

    void Signal(int signal) { kill(pid_, signal); }

    // Waits with a generous deadline: a game that hangs is killed and the run fails.
    Outcome Wait(std::chrono::seconds deadline = std::chrono::seconds(120)) {
        Outcome o;
        const auto end = std::chrono::steady_clock::now() + deadline;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                pid_ = -1;
                o.errors = ReadFile(errPath_);
                return o;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        o.errors = ReadFile(errPath_);
        return o;
    }

  private:
    static inline int count_ = 0;
    pid_t pid_ = -1;
    std::string errPath_;
};

Outcome StartAndEnd(const std::string& dir, const std::string& frames = "0") {
    return Game({"--headless", "--data-dir", dir, "--seed", "3", "--frames", frames}).Wait();
}

struct DamagedLine {
    const char* name;
    size_t line;       // 1-based line of the shipped Rank.txt
    const char* text;  // what it becomes; nullptr: the file ends before it
    // What Rank.txt then holds for good: the hundred-critter table, the lifetime count,
    // the one-player table.
    std::vector<std::string> stored;
};

// The shipped Rank.txt: 400 … 50, lifetime 0, 300 200 100, devices -1 -1.
TEST(StoredScores, ThreeStartsOnADamagedFileKeepEveryReadableScore) {
    const std::vector<DamagedLine> cases = {
        {"a hundred-critter entry turned to text",
         5,
         "25x",
         {"400", "350", "300", "200", "150", "120", "100", "80", "50", "0", "0", "300", "200",
          "100"}},
        {"a one-player entry not CP932",
         14,
         "2\x81\x20",
         {"400", "350", "300", "250", "200", "150", "120", "100", "80", "50", "0", "300", "100",
          "0"}},
        {"the lifetime count turned to text",
         12,
         "lots",
         {"400", "350", "300", "250", "200", "150", "120", "100", "80", "50", "0", "300", "200",
          "100"}},
        {"the file cut short",
         10,
         nullptr,
         {"400", "350", "300", "250", "200", "150", "120", "100", "0", "0", "0", "0", "0", "0"}},
    };
    for (const DamagedLine& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testing::FreshDataDir("three-starts");
        std::vector<std::string> lines = Lines(ReadFile(dir + "Rank.txt"));
        if (c.text)
            lines[c.line - 1] = c.text;
        else
            lines.resize(c.line - 1);
        std::string original;
        for (const std::string& line : lines) original += line + "\r\n";
        std::ofstream(dir + "Rank.txt", std::ios::binary) << original;
        const std::vector<std::string> namesBefore = Names(dir);

        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            const Outcome o = StartAndEnd(dir);
            ASSERT_EQ(o.status, 0) << o.errors;
            // Only the damaged file itself is reported: what the game wrote reads whole.
            EXPECT_EQ(o.errors.find(kDamageMessage) != std::string::npos, start == 1) << o.errors;
            const std::vector<std::string> stored = Lines(ReadFile(dir + "Rank.txt"));
            ASSERT_EQ(stored.size(), 17u);
            EXPECT_EQ(std::vector<std::string>(stored.begin() + 1, stored.begin() + 15), c.stored);
            EXPECT_EQ(ReadFile(dir + "Rank.txt.bak"), original);
            std::vector<std::string> names = namesBefore;
            names.insert(names.begin() + 1, {"Rank.txt.bak", "Rank.txt.lock"});
            EXPECT_EQ(Names(dir), names);
        }
        fs::remove_all(dir);
    }
}

// A named pipe would wait for a writer for ever, were it opened as a file is.
TEST(StoredScores, OddFilesInTheDataFolderNeitherHangNorStopTheGame) {
    struct Case {
        const char* name;
        const char* path;
        bool pipe;  // else a folder
        bool damageReported;
    };
    const Case cases[] = {
        {"a named pipe as Rank.txt", "Rank.txt", true, true},
        {"a named pipe as level.txt", "level.txt", true, true},
        {"a folder as Rank.txt", "Rank.txt", false, true},
        {"a named pipe as the title tune", "bgm/menu.mid", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testing::FreshDataDir("odd-files");
        const std::string path = dir + c.path;
        fs::remove(path);
        if (c.pipe)
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        else
            fs::create_directory(path);
        const Outcome o = StartAndEnd(dir, "3");
        EXPECT_EQ(o.status, 0) << (o.status == -1 ? "start-up hung" : o.errors);
        EXPECT_EQ(o.errors.find(kDamageMessage) != std::string::npos, c.damageReported) << o.errors;
        EXPECT_EQ(c.pipe ? fs::is_fifo(path) : fs::is_directory(path), true);
        fs::remove_all(dir);
    }
}

// A score file whose first line is not the game's own: any save replaces it.
const char* kForeignRankFile =
    "not ours\r\n790\r\n700\r\n650\r\n600\r\n500\r\n400\r\n300\r\n200\r\n150\r\n"
    "100\r\n520\r\n320\r\n200\r\n100\r\n-1\r\n-1\r\n";

const std::vector<std::pair<std::string, std::string>> kDummyDrivers = {
    {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};

// The --record replay of a session stopped before its first frame: the seed and the starting
// Rank.txt, and a close before frame 1; played, it runs no frame.
void ExpectTheSessionStoppedAtStart(const std::string& record, uint32_t seed,
                                    const std::string& rankFile) {
    const Result<Replay> replay = ReadReplayFile(record);
    ASSERT_TRUE(replay) << replay.error();
    EXPECT_EQ(replay->seed, seed);
    EXPECT_EQ(replay->rankFile, std::optional<std::string>(rankFile));
    ASSERT_EQ(replay->events.Size(), 1u);
    EXPECT_EQ(replay->events.Last().command, ScriptCommand::Close);
    EXPECT_EQ(replay->events.Last().frame, 1);
    const std::string trace = record + ".jsonl";
    const Outcome played =
        Game({"--headless", "--replay", record, "--trace", trace}, false, 0, kDummyDrivers).Wait();
    EXPECT_EQ(played.status, 0) << played.errors;
    EXPECT_EQ(ReadFile(trace), "") << "the replay ran frames";
    fs::remove(trace);
}

struct StopCase {
    const char* name;
    std::vector<std::string> mode;
    int signal;
    const char* exe = PEKORIN_EXE;
};

// A stop that comes while the game starts up ends it in order: exit status 0, no frame,
// and the score file as it was (one that any save would replace). The game never started, yet
// --record keeps the session: a replay with no frame that reads back and plays. Each way of
// running headless starts up its own way. (The window needs a display, which SDL's dummy
// driver is not; its stop at the very start is the real-window replay test's, and during
// start-up while the box about a damaged file waits, the real-window smoke test's.)
TEST(StoredScores, StopWhileStartingUpEndsInOrderBeforeAnyFrame) {
    const StopCase cases[] = {
        {"headless, SIGTERM", {"--headless", "--frames", "1000000"}, SIGTERM},
        {"headless, SIGINT", {"--headless", "--frames", "1000000"}, SIGINT},
        {"a script through a pipe", {"--headless", "--script", "-"}, SIGTERM},
        {"the runner without SDL", {"--frames", "1000000"}, SIGTERM, PEKORIN_HEADLESS_EXE},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = testing::FreshDataDir("stop-at-start");
        std::ofstream(dir + "Rank.txt", std::ios::binary) << kForeignRankFile;
        const std::vector<std::string> namesBefore = Names(dir);
        const std::string record = dir + "stopped.pkreplay";
        std::vector<std::string> args = {"--data-dir",        dir,        "--seed", "21", "--trace",
                                         dir + "trace.jsonl", "--record", record};
        args.insert(args.end(), c.mode.begin(), c.mode.end());
        const Outcome o = Game(args, true, c.signal, kDummyDrivers, c.exe).Wait();
        EXPECT_EQ(o.status, 0) << o.errors;
        EXPECT_EQ(Lines(ReadFile(dir + "trace.jsonl")).size(), 0u) << "frames ran after the stop";
        EXPECT_EQ(ReadFile(dir + "Rank.txt"), kForeignRankFile);
        ExpectTheSessionStoppedAtStart(record, 21, kForeignRankFile);
        fs::remove(dir + "trace.jsonl");
        fs::remove(record);
        EXPECT_EQ(Names(dir), namesBefore);
        fs::remove_all(dir);
    }
}

// When that replay cannot be written, the game says so in one line and its status says so.
TEST(StoredScores, StopWhileStartingUpSaysWhenTheReplayCannotBeWritten) {
    const std::string dir = testing::FreshDataDir("stop-at-start-unwritable");
    const Outcome o =
        Game({"--headless", "--data-dir", dir, "--record", dir + "missing/stopped.pkreplay"}, true,
             SIGTERM, kDummyDrivers)
            .Wait();
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(Lines(o.errors).size(), 1u) << o.errors;
    EXPECT_NE(o.errors.find("cannot write the replay: stopped.pkreplay in " + dir + "missing"),
              std::string::npos)
        << o.errors;
    fs::remove_all(dir);
}

// The same stop at random moments from the very start to the first frames. Whenever it
// comes, --record keeps the session up to it, in a replay that reads back, and no temporary
// file is left beside it.
TEST(StoredScores, StopAtRandomMomentsOfStartUpEndsInOrder) {
    const std::string dir = testing::FreshDataDir("stop-random");
    const std::string shipped = ReadFile(dir + "Rank.txt");
    const std::string record = dir + "stopped.pkreplay";
    // How long a start-up and shut-down take here, to spread the stops over.
    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(StartAndEnd(dir).status, 0);
    const auto startUp = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - before);
    const std::vector<std::string> namesBefore = Names(dir);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int beforeTheFirstFrame = 0;
    for (int run = 0; run < 20; ++run) {
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<int64_t>(0, startUp.count())(random));
        SCOPED_TRACE("stopped after " + std::to_string(delay.count()) + " µs");
        Game game({"--headless", "--data-dir", dir, "--seed", "3", "--frames", "100000000",
                   "--record", record},
                  true);
        std::this_thread::sleep_for(delay);
        game.Signal(SIGTERM);
        const Outcome o = game.Wait();
        ASSERT_EQ(o.status, 0) << o.errors;
        EXPECT_EQ(ReadFile(dir + "Rank.txt"), shipped);
        const Result<Replay> replay = ReadReplayFile(record);
        ASSERT_TRUE(replay) << replay.error();
        if (replay->events.LastFrame() == 1) ++beforeTheFirstFrame;
        fs::remove(record);
        ASSERT_EQ(Names(dir), namesBefore);
    }
    RecordProperty("StopsBeforeTheFirstFrame", beforeTheFirstFrame);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pekorin
