// pekorin-board through its HTTP API, as the game and the browser build use it: a record's
// replay is checked and ranked, anything else refused with a reason, and the board stays
// up and keeps what it accepted whatever is sent.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "board_fixture.h"
#include "runner/json_value.h"

namespace pekorin {
namespace {

using namespace testing;

constexpr const char* kKeyA = "player-key-of-ana-0123456789";
constexpr const char* kKeyB = "player-key-of-bo-0123456789";

struct Answer {
    int status = 0;
    JsonValue json;
    std::string body;
    httplib::Headers headers;
};

Answer Read(const httplib::Result& r) {
    Answer a;
    if (!r) {
        ADD_FAILURE() << "no answer: " << httplib::to_string(r.error());
        return a;
    }
    a.status = r->status;
    a.body = r->body;
    a.headers = r->headers;
    if (r->get_header_value("Content-Type").rfind("application/json", 0) == 0) {
        Result<JsonValue> parsed = JsonValue::Parse(r->body);
        EXPECT_TRUE(parsed) << parsed.error() << "\n" << r->body;
        if (parsed) a.json = *parsed;
    }
    return a;
}

// Every test on SQLite, and on PostgreSQL when PEKORIN_TEST_POSTGRES names a server.
class BoardApi : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam(), folder);
        if (!database_->available()) GTEST_SKIP() << "PEKORIN_TEST_POSTGRES is not set";
    }
    // The board's arguments with the test's database.
    std::vector<std::string> On(std::vector<std::string> args) const {
        args.push_back("--database");
        args.push_back(database_->url());
        return args;
    }
    TempFolder folder;
    std::unique_ptr<TestDatabase> database_;
};

class Board {
  public:
    explicit Board(const TempFolder& folder, std::vector<std::string> args = {})
        : process_(WithFolder(folder, std::move(args))), client_("127.0.0.1", process_.port()) {
        client_.set_read_timeout(30, 0);
    }

    Answer Submit(const std::string& bytes, const std::string& key = kKeyA,
                  const std::string& name = "%E3%83%9A%E3%82%B3", const std::string& claim = "") {
        httplib::Headers headers = {{"X-Pekorin-Key", key}, {"X-Pekorin-Name", name}};
        if (!claim.empty()) headers.emplace("X-Pekorin-Claim", claim);
        return Read(client_.Post("/api/submissions", headers, bytes, "application/octet-stream"));
    }
    Answer Get(const std::string& path) { return Read(client_.Get(path)); }
    // The submission once its check is done.
    Answer Verdict(const std::string& id) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (;;) {
            Answer a = Get("/api/submissions/" + id);
            if (a.status != 200 || a.json["status"].String() != "pending" ||
                std::chrono::steady_clock::now() > until)
                return a;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    BoardProcess& process() { return process_; }

  private:
    static std::vector<std::string> WithFolder(const TempFolder& folder,
                                               std::vector<std::string> args) {
        args.insert(args.begin(), {"--folder", folder.path().string()});
        return args;
    }
    BoardProcess process_;
    httplib::Client client_;
};

TEST_P(BoardApi, RecordsAreCheckedRankedAndTheirReplaysServed) {
    Board board(folder, On({"--workers", "2"}));
    const std::string solo = RecordGolden("solo_record"), hundred = RecordGolden("hundred_record");
    const Answer a = board.Submit(solo, kKeyA);
    // A name's own % is sent as %25 and kept as it is.
    const Answer b = board.Submit(hundred, kKeyB, "Bo%25");
    ASSERT_EQ(a.status, 202) << a.body;
    ASSERT_EQ(b.status, 202) << b.body;
    EXPECT_EQ(a.json["status"].String(), "pending");
    const std::string soloId = *a.json["id"].String();
    // Read while the checks may still run: a board kept from now must not hide what follows.
    for (const char* path :
         {"/api/boards/solo", "/api/boards/solo?period=week", "/api/boards/hundred"})
        board.Get(path);

    struct Case {
        std::string id;
        const char* mode;
        int64_t score;
        const char* name;
    };
    for (const Case& c :
         {Case{soloId, "solo", 733, "ペコ"}, Case{*b.json["id"].String(), "hundred", 543, "Bo%"}}) {
        SCOPED_TRACE(c.mode);
        const Answer v = board.Verdict(c.id);
        ASSERT_EQ(v.json["status"].String(), "accepted") << v.body;
        EXPECT_TRUE(v.json["reason"].IsNull());
        const JsonValue& proof = v.json["proof"];
        EXPECT_EQ(proof["rules"].Integer(), 1);
        EXPECT_EQ(proof["records"][0]["mode"].String(), c.mode);
        EXPECT_EQ(proof["records"][0]["score"].Integer(), c.score);
        EXPECT_EQ(proof["rank_txt"]["fingerprint"].String(), "44d44423936cb52b");
        ASSERT_EQ(v.json["places"].size(), 2u) << v.body;
        EXPECT_EQ(v.json["places"][0]["board"].String(), c.mode);
        EXPECT_EQ(v.json["places"][0]["period"].String(), "all");
        EXPECT_EQ(v.json["places"][0]["place"].Integer(), 1);
        EXPECT_EQ(v.json["places"][1]["period"].String(), "week");

        for (const char* period : {"all", "week"}) {
            const Answer listed =
                board.Get(std::string("/api/boards/") + c.mode + "?period=" + period);
            ASSERT_EQ(listed.status, 200);
            ASSERT_EQ(listed.json["entries"].size(), 1u) << listed.body;
            const JsonValue& e = listed.json["entries"][0];
            EXPECT_EQ(e["place"].Integer(), 1);
            EXPECT_EQ(e["name"].String(), c.name);
            EXPECT_EQ(e["score"].Integer(), c.score);
            EXPECT_EQ(e["game"].String(), PEKORIN_VERSION);
            EXPECT_EQ(e["rules"].Integer(), 1);
            EXPECT_EQ(e["date"].String()->size(), 20u);  // 2027-01-01T04:38:21Z
            EXPECT_EQ(e["replay"].String(), "/replays/" + c.id + ".pkreplay");
        }
    }
    // The replay served is the one sent, byte for byte.
    EXPECT_EQ(board.Get("/replays/" + soloId + ".pkreplay").body, solo);
    // What a client asks first: the rules and the limits.
    const Answer info = board.Get("/api/info");
    EXPECT_EQ(info.json["rules"].Integer(), 1);
    EXPECT_EQ(info.json["game"].String(), PEKORIN_VERSION);
    EXPECT_EQ(info.json["boards"][0].String(), "solo");
    EXPECT_EQ(info.json["boards"][1].String(), "hundred");
    EXPECT_EQ(info.json["max_frames"].Integer(), 144000);
    EXPECT_EQ(info.json["max_bytes"].Integer(), 16 << 20);
    // The same bytes again, from anyone: the same submission.
    const Answer again = board.Submit(solo, kKeyB, "Bo");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.json["id"].String(), soloId);
    EXPECT_EQ(again.json["status"].String(), "accepted");
    EXPECT_EQ(board.Get("/api/boards/solo").json["entries"][0]["name"].String(), "ペコ");
}

TEST_P(BoardApi, ReplaysThatProveNoRecordAreRejectedWithAReason) {
    Board board(folder, On({"--workers", "3"}));
    const std::string solo = RecordGolden("solo_record");
    std::string edited = solo;
    // One byte of the starting Rank.txt's base64 turned into one that is none.
    edited[edited.find("rank-txt ") + 12] = '!';
    struct Case {
        const char* what;
        std::string bytes;
        std::string claim;
        const char* refusal;
        const char* reasonHas;
    };
    const std::vector<Case> cases = {
        {"edited bytes", edited, "", "damaged", "base64"},
        {"other rules", WithLine(solo, "rules ", "rules 2"), "", "other_rules", "rules version 2"},
        {"no record", BenchReplay(), "", "no_record", "clears no match"},
        {"a claim it does not make", solo, "solo 9999", "wrong_claim", "solo 9999"},
    };
    std::vector<std::string> ids;
    for (const Case& c : cases) {
        const Answer a = board.Submit(c.bytes, kKeyA, "Ana", c.claim);
        ASSERT_EQ(a.status, 202) << c.what << ": " << a.body;
        ids.push_back(*a.json["id"].String());
    }
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].what);
        const Answer v = board.Verdict(ids[k]);
        EXPECT_EQ(v.json["status"].String(), "rejected") << v.body;
        EXPECT_EQ(v.json["refusal"].String(), cases[k].refusal);
        EXPECT_NE(v.json["reason"].String().value_or("").find(cases[k].reasonHas),
                  std::string::npos)
            << v.body;
        EXPECT_TRUE(v.json["proof"].IsNull());
        EXPECT_EQ(v.json["places"].size(), 0u);
        EXPECT_EQ(board.Get("/replays/" + ids[k] + ".pkreplay").status, 404);
    }
    EXPECT_EQ(board.Get("/api/boards/solo").json["entries"].size(), 0u);
}

TEST_P(BoardApi, BadRequestsAreRefusedAtOnce) {
    WriteBytes(folder / "board.conf",
               "# small, so that a large body is easy to make\nmax_bytes = 100000\n");
    Board board(folder, On({"--workers", "0", "--config", folder / "board.conf"}));
    const std::string solo = RecordGolden("solo_record");
    struct Case {
        const char* what;
        std::string body, key, name, claim;
        int status;
    };
    const std::vector<Case> cases = {
        {"no name", solo, kKeyA, "", "", 400},
        {"a name of spaces", solo, kKeyA, "%20%20", "", 400},
        {"a name too long", solo, kKeyA, "12345678901234567", "", 400},
        {"a control character", solo, kKeyA, "a%0Ab", "", 400},
        {"not UTF-8", solo, kKeyA, "a%FFb", "", 400},
        {"no key", solo, "", "Ana", "", 400},
        {"a short key", solo, "short", "Ana", "", 400},
        {"a claim that is none", solo, kKeyA, "Ana", "lots", 400},
        {"no body", "", kKeyA, "Ana", "", 400},
        {"larger than the largest replay", std::string(100001, 'x'), kKeyA, "Ana", "", 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer a = board.Submit(c.body, c.key, c.name, c.claim);
        EXPECT_EQ(a.status, c.status) << a.body;
    }
    // None of them was kept.
    const Answer kept = board.Submit(solo, kKeyA, "Ana");
    EXPECT_EQ(kept.status, 202);
    EXPECT_EQ(kept.json["id"].String(), "1");

    for (const auto& [path, status] : std::vector<std::pair<std::string, int>>{
             {"/api/boards/versus", 404},
             {"/api/boards/solo?period=month", 400},
             {"/api/submissions/999", 404},
             {"/api/submissions/abc", 404},
             {"/api/submissions/1'%20OR%20'1'='1", 404},
             {"/replays/1.pkreplay", 404},  // still pending
             {"/replays/999.pkreplay", 404},
         }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(board.Get(path).status, status);
    }
}

// A raw connection to the board: what a client that is not a well-behaved library sends.
class RawConnection {
  public:
    explicit RawConnection(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect");
    }
    ~RawConnection() { close(fd_); }
    void Send(const std::string& text) {
        ASSERT_EQ(write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // What the board sends until it closes the connection, falls quiet after an answer, or
    // `seconds` pass; `closed` says whether it closed.
    std::string Receive(int seconds, bool& closed) {
        std::string got;
        closed = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) {
                if (!got.empty()) break;
                continue;
            }
            char chunk[4096];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) {
                closed = true;
                break;
            }
            got.append(chunk, static_cast<size_t>(n));
        }
        return got;
    }

  private:
    int fd_ = -1;
};

TEST_P(BoardApi, OversizedBodiesAreRefusedUnreadAndSilentClientsDropped) {
    // The default read timeout (10 s) is far longer than the answer may take: a board that
    // waited for the body would answer only when it gave up on it.
    Board board(folder, On({"--workers", "0"}));
    const std::string head = std::string("POST /api/submissions HTTP/1.1\r\nHost: 127.0.0.1\r\n") +
                             "X-Pekorin-Name: Ana\r\nX-Pekorin-Key: " + kKeyA + "\r\n";
    for (const std::string expect : {"", "Expect: 100-continue\r\n"}) {
        SCOPED_TRACE(expect);
        RawConnection c(board.process().port());
        // A gigabyte announced, none of it sent: the answer comes at once all the same.
        c.Send(head + expect + "Content-Length: 1000000000\r\n\r\n");
        bool closed = false;
        const std::string answer = c.Receive(3, closed);
        EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    }
    WriteBytes(folder / "quick.conf", "read_timeout = 1\n");
    Board quick(folder, On({"--workers", "0", "--config", folder / "quick.conf"}));
    for (const std::string sent : {"", "POST /api/submissions HTTP/1.1\r\nHost: 127.0.0.1\r\n"}) {
        // Nothing, or half a request and then nothing: the board hangs up after its read
        // timeout (saying 400 to the half request first).
        SCOPED_TRACE(sent);
        RawConnection c(quick.process().port());
        c.Send(sent);
        bool closed = false;
        while (!closed && c.Receive(4, closed).size()) {
        }
        EXPECT_TRUE(closed);
    }
    // And it still answers everyone else.
    EXPECT_EQ(board.Submit(RecordGolden("solo_record")).status, 202);
}

TEST_P(BoardApi, AFullQueueSaysWhenToComeBackAndARestartedBoardFinishesIt) {
    WriteBytes(folder / "board.conf", "queue_bound = 2\nretry_after = 7\n");
    const std::string solo = RecordGolden("solo_record"), hundred = RecordGolden("hundred_record");
    std::string first, second;
    {
        // No workers: everything waits.
        Board board(folder, On({"--workers", "0", "--config", folder / "board.conf"}));
        first = *board.Submit(solo, kKeyA).json["id"].String();
        second = *board.Submit(hundred, kKeyB, "Bo").json["id"].String();
        const Answer full = board.Submit(RecordGolden("versus_revive"), kKeyA);
        EXPECT_EQ(full.status, 503) << full.body;
        const auto retry = full.headers.find("Retry-After");
        ASSERT_NE(retry, full.headers.end());
        EXPECT_EQ(retry->second, "7");
        // What is already waiting is answered all the same.
        const Answer again = board.Submit(solo, kKeyB);
        EXPECT_EQ(again.status, 200);
        EXPECT_EQ(again.json["id"].String(), first);
        EXPECT_EQ(board.Get("/api/submissions/" + first).json["status"].String(), "pending");
        // Ended at once, with nothing checked.
        EXPECT_EQ(board.process().Stop(SIGKILL), -1);
    }
    Board restarted(folder, On({"--workers", "1"}));
    EXPECT_EQ(restarted.Verdict(first).json["status"].String(), "accepted");
    EXPECT_EQ(restarted.Verdict(second).json["status"].String(), "accepted");
    EXPECT_EQ(restarted.Get("/api/boards/hundred").json["entries"][0]["score"].Integer(), 543);
}

TEST_P(BoardApi, BoardsSharingOneDatabaseShareTheQueue) {
    if (GetParam() == "sqlite") GTEST_SKIP() << "a SQLite board is one process";
    // One board only takes submissions; two others, with workers, check them.
    Board front(folder, On({"--workers", "0"}));
    TempFolder second, third;
    Board back1(second, On({"--workers", "2"})), back2(third, On({"--workers", "2"}));
    const std::vector<std::string> replays = {RecordGolden("solo_record"),
                                              RecordGolden("hundred_record"),
                                              RecordGolden("versus_revive"), BenchReplay()};
    std::vector<std::string> ids;
    for (const std::string& r : replays) ids.push_back(*front.Submit(r).json["id"].String());
    front.Get("/api/boards/solo");
    const std::vector<std::string> expected = {"accepted", "accepted", "rejected", "rejected"};
    for (size_t k = 0; k < ids.size(); ++k)
        EXPECT_EQ(front.Verdict(ids[k]).json["status"].String(), expected[k]) << k;
    // The front read its board before the others' verdicts, and still finds the places.
    const Answer solo = front.Verdict(ids[0]);
    ASSERT_EQ(solo.json["places"].size(), 2u) << solo.body;
    EXPECT_EQ(solo.json["places"][0]["place"].Integer(), 1);
    EXPECT_EQ(back1.Get("/api/boards/solo").json["entries"][0]["score"].Integer(), 733);
    EXPECT_EQ(back2.Get("/api/boards/hundred").json["entries"][0]["score"].Integer(), 543);
}

TEST(BoardCommandLine, WhatItCannotUseStopsItBeforeItListens) {
    TempFolder folder;
    WriteBytes(folder / "bad.conf", "queue_bound = many\n");
    WriteBytes(folder / "file", "");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--listen", "8734"},
             {"--listen", "127.0.0.1:99999"},
             {"--workers", "-1"},
             {"--database", "mysql://localhost/board"},
             {"--config", folder / "missing.conf"},
             {"--config", folder / "bad.conf"},
             // A folder that cannot be made: a file is in the way.
             {"--folder", folder / "file/board"},
             {"--frobnicate"},
         }) {
        std::vector<std::string> all = {PEKORIN_BOARD_EXE, "--listen", "127.0.0.1:0", "--folder",
                                        folder / "board"};
        all.insert(all.end(), args.begin(), args.end());
        EXPECT_EQ(RunToEnd(all), 2) << args[0];
    }
    EXPECT_EQ(RunToEnd({PEKORIN_BOARD_EXE, "--help"}), 0);
    // A board whose workers cannot run would refuse every replay: it does not start. A copy
    // of the program under another name finds no pekorin-board beside it to check with.
    fs::copy_file(PEKORIN_BOARD_EXE, folder.path() / "lonely-board");
    EXPECT_EQ(RunToEnd({folder / "lonely-board", "--listen", "127.0.0.1:0", "--folder",
                        folder / "board"}),
              2);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardApi, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace pekorin
