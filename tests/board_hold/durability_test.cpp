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

TEST(BoardDurability, KilledAtRandomMomentsItLosesNoAcceptedSubmission) {
    TempFolder folder;
    const std::vector<Planned> plan = Plan();
    // A short wall clock gives a replay held by a killed worker back soon (its lease is the
    // wall clock and a minute).
    RestartableBoard board(folder.path() / "board",
                           {TestDatabase("kill9"),
                            2,
                            "submissions_burst = 100000\nwall_seconds = 5\nqueue_bound = 100000\n",
                            {}});
    board.Start();

    std::mutex mutex;
    std::map<int, int64_t> answered;
    std::atomic<int> next{0};
    std::atomic<bool> clientsDone{false};
    std::atomic<int> failures{0};
    const auto client = [&] {
        for (int i = next++; i < kSubmissions; i = next++) {
            std::optional<int64_t> first;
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

    // The moments: after a random number of answers, a random few milliseconds later, so that
    // kills fall while requests are being read, written to the database and checked.
    std::mt19937 random(34);
    std::vector<size_t> moments;
    for (int k = 0; k < 6; ++k) moments.push_back(1 + random() % (kSubmissions - 20));
    std::sort(moments.begin(), moments.end());
    int kills = 0;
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
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
            board.Kill9();
            ++kills;
            board.Start();
        }
    });
    for (std::thread& t : clients) t.join();
    clientsDone = true;
    killer.join();

    EXPECT_EQ(failures.load(), 0);
    ASSERT_EQ(answered.size(), static_cast<size_t>(kSubmissions));
    // The kills came while submissions were being taken, or this proved nothing.
    EXPECT_GE(kills, 3);
    // One more kill with replays certainly waiting, then the board on its own.
    board.Kill9();
    board.Start();
    CheckNothingLostOrHalf(board, plan, answered);
    EXPECT_NE(board.Stop(), -1);
}

}  // namespace
}  // namespace pekorin::testing
