// An accepted submission is kept whatever happens to the board: killed with SIGKILL at random
// moments while hundreds of submissions come in, it loses none that it answered, keeps no
// half of one, and finishes what was waiting once it runs again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "board_harness.h"

namespace pekorin::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kSubmissions = 500;
constexpr int kPlayers = 25;

// Every other submission a one-player record, the rest hundred-critter ones, each in bytes of
// its own; player p submits both kinds.
struct Planned {
    std::string bytes;
    std::string mode;
    int64_t score;
    int player;
};

std::vector<Planned> Plan() {
    const std::string solo = RecordGolden("solo_record");
    const std::string hundred = RecordGolden("hundred_record");
    std::vector<Planned> plan;
    for (int i = 0; i < kSubmissions; ++i) {
        const bool isSolo = i % 2 == 0;
        plan.push_back({Variant(isSolo ? solo : hundred, i / 2), isSolo ? "solo" : "hundred",
                        isSolo ? 733 : 543, i / 2 % kPlayers});
    }
    return plan;
}

std::string PlayerName(int player) {
    return "player " + std::to_string(player);
}

int64_t IdOf(const Answer& answer) {
    const JsonValue json = Json(answer.body);
    return std::stoll(json["id"].String().value_or("0"));
}

void CheckNothingLostOrHalf(RestartableBoard& board, const std::vector<Planned>& plan,
                            const std::map<int, int64_t>& answered) {
    auto client = board.Client();
    // Every answered submission is still there: the same bytes again are the same submission,
    // never a new one.
    for (const auto& [i, id] : answered) {
        const Answer again =
            Submit(*client, plan[i].bytes, PlayerName(plan[i].player), PlayerKey(plan[i].player));
        ASSERT_EQ(again.status, 200)
            << "submission " << i << " (id " << id << ") was lost: " << again.body;
        ASSERT_EQ(IdOf(again), id) << i;
    }
    // And each is accepted whole: its proof names the record the replay makes.
    std::map<std::string, std::map<int, int64_t>> firstOfPlayer;  // mode → player → least id
    for (const auto& [i, id] : answered) {
        const JsonValue verdict = WaitForVerdict(*client, id);
        ASSERT_EQ(verdict["status"].String(), "accepted")
            << i << ": " << verdict["reason"].String().value_or("");
        const JsonValue& records = verdict["proof"]["records"];
        ASSERT_EQ(records.size(), 1u) << i;
        EXPECT_EQ(records[0]["mode"].String(), plan[i].mode) << i;
        EXPECT_EQ(records[0]["score"].Integer(), plan[i].score) << i;
        auto& least = firstOfPlayer[plan[i].mode];
        if (!least.count(plan[i].player) || id < least[plan[i].player]) least[plan[i].player] = id;
    }
    // Each board holds one entry a player, the player's first (equal scores keep the earlier),
    // and nothing that is not an accepted submission.
    for (const std::string mode : {"solo", "hundred"}) {
        const Answer listed = Ask(client->Get("/api/boards/" + mode + "?period=all"));
        ASSERT_EQ(listed.status, 200);
        const JsonValue entries = Json(listed.body)["entries"];
        ASSERT_EQ(entries.size(), firstOfPlayer[mode].size()) << mode;
        std::set<int64_t> expected, seen;
        for (const auto& [player, id] : firstOfPlayer[mode]) expected.insert(id);
        int64_t previous = 0;
        for (const JsonValue& entry : entries.Items()) {
            const int64_t submission = std::stoll(entry["submission"].String().value_or(
                std::to_string(entry["submission"].Integer().value_or(0))));
            seen.insert(submission);
            EXPECT_GT(submission, previous) << mode << ": equal scores out of order";
            previous = submission;
            EXPECT_EQ(entry["score"].Integer(), mode == "solo" ? 733 : 543);
        }
        EXPECT_EQ(seen, expected) << mode;
    }
}

class BoardDurability : public ::testing::TestWithParam<std::string> {};

TEST_P(BoardDurability, KilledAtRandomMomentsItLosesNoAcceptedSubmission) {
    TempFolder folder;
    TestDatabase database(GetParam(), folder);
    if (!database.available()) GTEST_SKIP() << "PEKORIN_TEST_POSTGRES names no server";
    const std::vector<Planned> plan = Plan();
    // A short wall clock gives a replay held by a killed worker back soon (its lease is the
    // wall clock and a minute).
    RestartableBoard board(folder.path() / "board",
                           {database.url(),
                            2,
                            "submissions_burst = 100000\nwall_seconds = 5\nqueue_bound = 100000\n",
                            {}});
    board.Start();

    // The moments: after a random number of answers, a random few milliseconds later, so that
    // kills fall while requests are being read, written to the database and checked.
    std::mt19937 random(34);
    std::vector<size_t> moments;
    for (int k = 0; k < 6; ++k) moments.push_back(1 + random() % (kSubmissions - 20));
    std::sort(moments.begin(), moments.end());
    std::atomic<int> kills{0};
    // However fast the clients and slow the restarts, every kill falls among the submissions:
    // a submission a few past a kill's moment waits for that kill.
    constexpr size_t kInFlight = 8;
    const auto killsDueBefore = [&](size_t i) {
        return static_cast<int>(std::count_if(moments.begin(), moments.end(),
                                              [&](size_t m) { return m + kInFlight <= i; }));
    };

    std::mutex mutex;
    std::map<int, int64_t> answered;
    std::atomic<int> next{0};
    std::atomic<bool> clientsDone{false};
    std::atomic<bool> killerDone{false};
    std::atomic<int> failures{0};
    const auto client = [&] {
        std::mt19937 pace(static_cast<unsigned>(next.load()) + 7);
        for (int i = next++; i < kSubmissions; i = next++) {
            // Players do not all come at once: the submissions spread over a few seconds, so
            // that the kills fall among them.
            std::this_thread::sleep_for(std::chrono::milliseconds(pace() % 40));
            while (kills < killsDueBefore(static_cast<size_t>(i)) && !killerDone)
                std::this_thread::sleep_for(1ms);
            const auto deadline = std::chrono::steady_clock::now() + 120s;
            while (std::chrono::steady_clock::now() < deadline) {
                httplib::Client http("127.0.0.1", board.port());
                http.set_connection_timeout(1);
                http.set_read_timeout(10);
                const Answer answer = Submit(http, plan[i].bytes, PlayerName(plan[i].player),
                                             PlayerKey(plan[i].player));
                if (answer.status == 200 || answer.status == 202) {
                    std::lock_guard lock(mutex);
                    answered[i] = IdOf(answer);
                    break;
                }
                // No answer (the board was killed mid-request) or 503: the same bytes again.
                if (answer.status != 0 && answer.status != 503) {
                    ++failures;
                    break;
                }
                std::this_thread::sleep_for(20ms);
            }
        }
    };
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t) clients.emplace_back(client);

    auto lastStart = std::chrono::steady_clock::now();
    std::thread killer([&] {
        for (const size_t moment : moments) {
            while (!clientsDone) {
                {
                    std::lock_guard lock(mutex);
                    if (answered.size() >= moment) break;
                }
                std::this_thread::sleep_for(1ms);
            }
            if (clientsDone) break;
            // At least a third of a second of work between kills, so that the checks the
            // last kill cut off are done again: the board refuses a replay whose check was
            // cut off three times, as one that kills its checker would be.
            std::this_thread::sleep_until(lastStart + 300ms);
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
            board.Kill9();
            ++kills;
            board.Start();
            lastStart = std::chrono::steady_clock::now();
        }
        killerDone = true;
    });
    for (std::thread& t : clients) t.join();
    clientsDone = true;
    killer.join();

    EXPECT_EQ(failures.load(), 0);
    ASSERT_EQ(answered.size(), static_cast<size_t>(kSubmissions));
    // The kills came while submissions were being taken, or this proved nothing.
    EXPECT_EQ(kills.load(), static_cast<int>(moments.size()));
    std::printf("%d kills while %d submissions came in\n", kills.load(), kSubmissions);
    // One more kill with replays certainly waiting, then the board on its own.
    board.Kill9();
    board.Start();
    CheckNothingLostOrHalf(board, plan, answered);
    EXPECT_NE(board.Stop(), -1);
}

// A PostgreSQL server of the test's own, so that it can be restarted under the board.
class OwnPostgres {
  public:
    explicit OwnPostgres(const fs::path& dir) : dir_(dir) {
        const std::string script = std::string(PEKORIN_SOURCE_DIR) + "/tests/postgres.sh";
        FILE* pipe = popen((script + " start " + Quoted(dir_.string()) + " 2>&1").c_str(), "r");
        char line[512] = {};
        if (pipe && fgets(line, sizeof line, pipe)) url_ = line;
        const int status = pipe ? pclose(pipe) : -1;
        while (!url_.empty() && (url_.back() == '\n' || url_.back() == '\r')) url_.pop_back();
        if (status != 0 || !url_.starts_with("postgresql://")) url_.clear();
    }
    ~OwnPostgres() {
        RunShell(std::string(PEKORIN_SOURCE_DIR) + "/tests/postgres.sh stop " +
                 Quoted(dir_.string()) + " >/dev/null 2>&1");
    }
    const std::string& url() const { return url_; }

    // pg_ctl restart: "immediate" is a crash of the server (no checkpoint, every connection
    // cut), "fast" an operator's restart.
    bool Restart(const std::string& mode) {
        const std::string bin = "$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)/pg_ctl";
        const std::string owner = getuid() == 0 ? "runuser -u postgres -- " : "";
        return RunShell(owner + bin + " -D " + Quoted((dir_ / "data").string()) + " -m " + mode +
                        " -w -t 60 restart >/dev/null 2>&1") == 0;
    }

  private:
    fs::path dir_;
    std::string url_;
};

INSTANTIATE_TEST_SUITE_P(Stores, BoardDurability, ::testing::ValuesIn(StoreKinds()));

TEST(BoardOnPostgres, ARestartedDatabaseUnderLoadLosesNothing) {
    if (RunShell("ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1") != 0 ||
        RunShell("command -v psql >/dev/null") != 0)
        GTEST_SKIP() << "no PostgreSQL server installed";
    TempFolder folder;
    // Its own folder, readable by the account the server runs as.
    const fs::path dataDir =
        fs::temp_directory_path() / ("pekorin-pg-restart-" + std::to_string(getpid()));
    OwnPostgres postgres(dataDir);
    ASSERT_FALSE(postgres.url().empty()) << "tests/postgres.sh did not start a server";
    const std::string database = WithDatabase(postgres.url(), "restart_test");
    ASSERT_EQ(RunShell("psql -q " + Quoted(postgres.url()) +
                       " -c 'CREATE DATABASE restart_test' >/dev/null"),
              0);
    RestartableBoard board(
        folder.path() / "board",
        {database, 2, "submissions_burst = 100000\nwall_seconds = 5\nqueue_bound = 100000\n", {}});
    board.Start();

    const std::vector<Planned> plan = Plan();
    constexpr int kCount = 240;
    std::mutex mutex;
    std::map<int, int64_t> answered;
    std::atomic<int> next{0};
    std::atomic<int> unavailable{0};
    const auto client = [&] {
        for (int i = next++; i < kCount; i = next++) {
            const auto deadline = std::chrono::steady_clock::now() + 120s;
            while (std::chrono::steady_clock::now() < deadline) {
                httplib::Client http("127.0.0.1", board.port());
                http.set_connection_timeout(2);
                http.set_read_timeout(20);
                const Answer answer = Submit(http, plan[i].bytes, PlayerName(plan[i].player),
                                             PlayerKey(plan[i].player));
                if (answer.status == 200 || answer.status == 202) {
                    std::lock_guard lock(mutex);
                    answered[i] = IdOf(answer);
                    break;
                }
                ASSERT_TRUE(answer.status == 503 || answer.status == 0) << answer.body;
                ++unavailable;
                std::this_thread::sleep_for(50ms);
            }
        }
    };
    std::vector<std::thread> clients;
    for (int t = 0; t < 4; ++t) clients.emplace_back(client);
    const auto startedAt = [&] {
        FILE* pipe = popen(("psql -qtA " + Quoted(postgres.url()) +
                            " -c 'SELECT pg_postmaster_start_time()' 2>/dev/null")
                               .c_str(),
                           "r");
        char line[128] = {};
        if (pipe && !fgets(line, sizeof line, pipe)) line[0] = 0;
        if (pipe) pclose(pipe);
        return std::string(line);
    };
    // Restarts while the submissions come in: once as a crash, once as an operator does; the
    // server's start time shows each really happened, the answers that the submissions went
    // on across them.
    for (const std::string mode : {"immediate", "fast"}) {
        const std::string before = startedAt();
        while (true) {
            {
                std::lock_guard lock(mutex);
                if (answered.size() >= (mode == "immediate" ? 40u : 120u)) break;
            }
            std::this_thread::sleep_for(2ms);
        }
        size_t answeredBefore = 0;
        {
            std::lock_guard lock(mutex);
            answeredBefore = answered.size();
        }
        EXPECT_TRUE(postgres.Restart(mode)) << mode;
        EXPECT_NE(startedAt(), before) << mode;
        std::lock_guard lock(mutex);
        std::printf("restart (%s) began after %zu answers and ended after %zu\n", mode.c_str(),
                    answeredBefore, answered.size());
    }
    for (std::thread& t : clients) t.join();
    ASSERT_EQ(answered.size(), static_cast<size_t>(kCount));
    // The board went on by itself: the same process throughout.
    EXPECT_TRUE(board.Running()) << board.Log();
    const std::vector<Planned> answeredPlan(plan.begin(), plan.begin() + kCount);
    CheckNothingLostOrHalf(board, answeredPlan, answered);
    std::printf("answers of 503 or none while the database was away: %d\n", unavailable.load());
}

}  // namespace
}  // namespace pekorin::testing
