// pekorin --submit against the real record board, pekorin-board, on 127.0.0.1: a record
// kept as the window keeps it is played again there and placed, the same bytes keep their
// entry, and a replay that makes no record is rejected with the board's reason.
#if defined(PEKORIN_BOARD_EXE)

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/http_client.h"
#include "run_game.h"
#include "runner/player_folders.h"
#include "window/board_submit.h"

namespace pekorin {
namespace {

namespace fs = std::filesystem;

// The board on a port of its own, in a folder of its own, until the end of the test.
class RealBoard {
  public:
    explicit RealBoard(const std::string& folder) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]), close(out[1]);
            execl(PEKORIN_BOARD_EXE, PEKORIN_BOARD_EXE, "--listen", "127.0.0.1:0", "--folder",
                  folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
        // "pekorin-board: listening on http://127.0.0.1:PORT/ (…)"
        std::string line;
        while (line.find('\n') == std::string::npos) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 30000) <= 0) break;
            char chunk[256];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) break;
            line.append(chunk, static_cast<size_t>(n));
        }
        const size_t at = line.find("http://127.0.0.1:");
        if (at == std::string::npos) throw std::runtime_error("the board did not start: " + line);
        url_ = line.substr(at, line.find_first_of("/ \n", at + 17) - at);
    }
    ~RealBoard() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        close(out_);
    }
    const std::string& Url() const { return url_; }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string url_;
};

// A golden session played headless: its --record replay, and the record's replay kept in
// the replays folder beside the scores (what the window's U sends).
struct Played {
    std::string session;
    std::string record;
};

Played Play(const std::string& name, const std::string& seed) {
    const std::string data = testing::DataDirForTests();
    Played played{data + "session.pkreplay", ""};
    const testing::RunResult run = testing::RunGame(
        {"--headless", "--seed", seed, "--data-dir", data, "--script",
         PEKORIN_SOURCE_DIR "/tests/golden/" + name + ".script", "--record", played.session});
    EXPECT_EQ(run.status, 0) << run.errors;
    if (fs::exists(data + "replays"))
        for (const fs::directory_entry& e : fs::directory_iterator(data + "replays"))
            played.record = e.path().string();
    return played;
}

TEST(RealBoard, PlacesARecordKeepsItsEntryAndRejectsWhatMakesNone) {
    const std::string dir = testing::DataDirForTests();
    const RealBoard board(dir + "board");
    PlayerFolders folders{dir + "data", dir + "config", dir + "pictures", ""};
    fs::create_directories(folders.settings);
    testing::WriteFile(folders.SettingsFile(), "[board]\nurl=" + board.Url() + "\nname=ぺこ太\n");
    const auto submit = [&](const std::string& replay) {
        Options options;
        options.language = Language::English;
        const auto http = MakeSystemHttpClient();
        ::testing::internal::CaptureStdout();
        const int status = RunSubmit(replay, options, folders, *http);
        return std::pair(status, ::testing::internal::GetCapturedStdout());
    };

    const Played solo = Play("solo_record", "14");
    ASSERT_FALSE(solo.record.empty());
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        const auto [status, printed] = submit(solo.record);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(printed, "Accepted: place 1 this week, place 1 of all time\n");
    }

    const Played tour = Play("title_tour", "3");
    const auto [status, printed] = submit(tour.session);
    EXPECT_EQ(status, 3);
    EXPECT_TRUE(printed.starts_with("Rejected: ")) << printed;
    EXPECT_GT(printed.size(), std::string("Rejected: \n").size()) << printed;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pekorin

#endif
