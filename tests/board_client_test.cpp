// The game's board client, the system's HTTP client under it, against a board of the tests'
// own on 127.0.0.1.
#include "runner/board_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fake_board.h"
#include "platform/http_client.h"

namespace pekorin {
namespace {

using testing::FakeAnswer;
using testing::FakeBoard;
using Kind = BoardVerdict::Kind;

// Sixty-four characters, the one length between the 63 and 65 that the PlayerKey test at the end
// sees refused. It is fixed so that the key the board received can be compared.
const std::string kKey(64, 'a');
// A replay's bytes as the file holds them: line ends of both kinds, a NUL, bytes past ASCII.
constexpr char kReplayText[] =
    "pekorin replay 1\r\nrules 5\n\0\xFF\xFE"
    "end\n";
// The length is given because a string made from the bare pointer would end at the NUL; the minus
// one drops the literal's own terminator. The literal is split before "end" since the e would
// otherwise be read as another digit of the \xFE escape.
const std::string kReplay(kReplayText, sizeof kReplayText - 1);

const FakeAnswer kTaken{202, R"({"id":"s-17","status":"pending"})"};
// Carries no id, so a client that polls again has to keep the one from the answer to its post.
const FakeAnswer kPending{200, R"({"status":"pending"})"};
// The two raw strings join into a single JSON object, which gives two places on the same board,
// one for each period.
const FakeAnswer kAccepted{
    200,
    R"({"status":"accepted","proof":{"mode":"solo","score":1234},)"
    R"("places":[{"board":"solo","period":"week","place":3},{"board":"solo","period":"all","place":12}]})"};

// What came of a submission, and the milliseconds of each wait the client asked for, in order.
struct Submission {
    BoardVerdict verdict;
    std::vector<int64_t> waits;
};

// Runs a whole submission over the real HTTP client. The wait callback notes the time asked for
// and returns at once, with true for a wait that ran its length, so the pacing can be checked to
// the millisecond without the test sleeping.
Submission Submit(const std::string& url, BoardPacing pacing = {}, HttpTimeouts timeouts = {},
                  const std::string& claim = {}) {
    Submission s;
    const auto client = MakeSystemHttpClient(timeouts);
    s.verdict = SubmitToBoard(
        *client, {url, "ぺこ太", kKey}, kReplay, pacing,
        [&](int64_t ms) {
            s.waits.push_back(ms);
            return true;
        },
        claim);
    return s;
}

// One scripted conversation: the board's answers to posts and to polls, then what the client must
// make of them. The "still pending" case scripts a single poll answer for eleven polls, so it
// relies on the fake board repeating its last one.
struct BoardCase {
    const char* what;
    std::vector<FakeAnswer> posts;
    std::vector<FakeAnswer> gets;
    Kind kind;
    // In the verdict's reason, or its places as DescribeVerdict gives them.
    const char* says;
    std::vector<int64_t> waits;
    // Posts and polls together: "busy, with Retry-After" makes 3, from the refused post, the post
    // sent again and one poll.
    size_t requests;
};

TEST(BoardClient, GivesTheBoardsVerdictAfterWaitingAsItAsks) {
    // The longest total wait, the pause between polls, and the pause when a busy board names none.
    // A board that stays pending thus gets 10000 / 1000 = 10 waits, which makes 1 post and 11
    // polls, 12 requests. A Retry-After of 120 s exceeds the 10 s in all, so the client gives up
    // without waiting. As the callback never sleeps, the total has to be counted from the waits
    // asked for, not from a clock.
    const BoardPacing pacing{10000, 1000, 5000};
    const BoardCase cases[] = {
        {"accepted at once",
         {kTaken},
         {kAccepted},
         Kind::Accepted,
         "Accepted: place 3 this week, place 12 of all time",
         {},
         2},
        {"identical bytes: the same id, already accepted",
         {{200, R"({"id":"s-17","status":"accepted"})"}},
         {kAccepted},
         Kind::Accepted,
         "place 3 this week",
         {},
         2},
        {"pending twice, then accepted",
         {kTaken},
         {kPending, kPending, kAccepted},
         Kind::Accepted,
         "place 12 of all time",
         {1000, 1000},
         4},
        {"accepted with no place",
         {kTaken},
         {{200, R"({"status":"accepted","places":[]})"}},
         Kind::Accepted,
         "takes no place",
         {},
         2},
        {"rejected with a reason",
         {kTaken},
         {{200, R"({"status":"rejected","reason":"the replay scores 900, not 1500"})"}},
         Kind::Rejected,
         "Rejected: the replay scores 900, not 1500",
         {},
         2},
        {"busy, with Retry-After",
         {{503, "", "3"}, kTaken},
         {kAccepted},
         Kind::Accepted,
         "place 3",
         {3000},
         3},
        {"too many requests, no Retry-After",
         {{429, ""}, kTaken},
         {kAccepted},
         Kind::Accepted,
         "place 3",
         {5000},
         3},
        {"busy while polled",
         {kTaken},
         {{503, "", "2"}, kAccepted},
         Kind::Accepted,
         "place 3",
         {2000},
         3},
        {"busy for longer than the wait",
         {{503, "", "120"}},
         {},
         Kind::Failed,
         "busy: try again in 120 s",
         {},
         1},
        {"still pending when the wait runs out",
         {kTaken},
         {kPending},
         Kind::Pending,
         "s-17",
         std::vector<int64_t>(10, 1000),
         12},
        {"too large", {{413, ""}}, {}, Kind::Failed, "larger than the board takes", {}, 1},
        {"a bad header, said in JSON",
         {{400, R"({"error":"the name has a control character"})"}},
         {},
         Kind::Failed,
         "refused it: the name has a control character",
         {},
         1},
        {"a server fault", {{500, "oops"}}, {}, Kind::Failed, "board failed (HTTP 500)", {}, 1},
        {"an answer that is no JSON",
         {{202, "<html>hello</html>"}},
         {},
         Kind::Failed,
         "makes no sense (HTTP 202: '<html>hello</html>')",
         {},
         1},
        {"an id that is no id",
         {{202, R"({"id":"a\nb"})"}},
         {},
         Kind::Failed,
         "makes no sense",
         {},
         1},
        {"a status the client does not know",
         {kTaken},
         {{200, R"({"status":"maybe"})"}},
         Kind::Failed,
         "makes no sense",
         {},
         2},
        {"places that are no places",
         {kTaken},
         {{200, R"({"status":"accepted","places":[{"board":"solo","place":"3"}]})"}},
         Kind::Failed,
         "makes no sense",
         {},
         2},
        {"a submission the board forgot",
         {kTaken},
         {{404, ""}},
         Kind::Failed,
         "no longer knows submission s-17",
         {},
         2},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new board for each case, so that its script starts afresh and Seen() counts this
        // case's requests alone.
        FakeBoard board(c.posts, c.gets);
        const Submission s = Submit(board.Url(), pacing);
        EXPECT_EQ(s.verdict.kind, c.kind);
        const std::string said = DescribeVerdict(s.verdict, Language::English);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // The whole list is compared, so an extra wait, a missing one or one of another length
        // fails the case.
        EXPECT_EQ(s.waits, c.waits);
        EXPECT_EQ(board.Seen().size(), c.requests);
    }
}

TEST(BoardClient, SendsTheReplaysBytesAsTheyAreWithTheNameAndKey) {
    // The board is served under a path of its own, while the client is given that path with a
    // slash at its end. The paths checked below show that the slash is neither doubled nor lost.
    FakeBoard board({kTaken}, {kAccepted}, "/pekorin");
    // The board's own path, with a slash after it as a player may well write it.
    const Submission s = Submit(board.Url("/pekorin/"), {}, {}, "solo 733");
    ASSERT_EQ(s.verdict.kind, Kind::Accepted) << s.verdict.reason;
    EXPECT_EQ(s.verdict.id, "s-17");
    const std::vector<testing::SeenRequest> seen = board.Seen();
    // Must stop the test here, as both elements are indexed below.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/pekorin/api/submissions");
    // Compares lengths as well as bytes, so a body cut at the NUL or with its line ends changed
    // would fail.
    EXPECT_EQ(seen[0].body, kReplay);
    EXPECT_EQ(seen[0].name, "ぺこ太");
    EXPECT_EQ(seen[0].key, kKey);
    EXPECT_EQ(seen[0].claim, "solo 733");
    EXPECT_EQ(seen[1].method, "GET");
    // The id from the answer to the post has become the last piece of the polled path.
    EXPECT_EQ(seen[1].path, "/pekorin/api/submissions/s-17");
    // Asking sends nothing of the player's.
    EXPECT_TRUE(seen[1].key.empty());
    EXPECT_TRUE(seen[1].body.empty());
}

TEST(BoardClient, SaysWhyWhenNoAnswerComes) {
    int closedPort = 0;
    {
        // Made only to learn a port that was free a moment ago. The board is destroyed at the end
        // of the block, before the client tries to connect there.
        FakeBoard gone({}, {});
        closedPort = gone.Port();
    }
    const Submission refused = Submit("http://127.0.0.1:" + std::to_string(closedPort));
    EXPECT_EQ(refused.verdict.kind, Kind::Failed);
    EXPECT_NE(refused.verdict.reason.find("cannot connect to 127.0.0.1:"), std::string::npos)
        << refused.verdict.reason;

    // The answer is held back for 600 ms. That is longer than the 200 ms the client is given below
    // but shorter than the 1000 ms, so the timeout seen here has to come from the shorter limit.
    FakeBoard slow({{202, R"({"id":"x"})", "", 600}}, {});
    const Submission late = Submit(slow.Url(), {}, {1000, 200});
    EXPECT_EQ(late.verdict.kind, Kind::Failed);
    EXPECT_NE(late.verdict.reason.find("timed out"), std::string::npos) << late.verdict.reason;

    // A poll that gets no answer still names the submission the board took.
    FakeBoard dropped({kTaken}, {{200, "", "", 600}});
    const Submission lost = Submit(dropped.Url(), {}, {1000, 200});
    EXPECT_EQ(lost.verdict.kind, Kind::Failed);
    // The post was answered in time and just the poll was late. Without the id, in the verdict and
    // in the words, the player could not tell which submission to ask about.
    EXPECT_EQ(lost.verdict.id, "s-17");
    EXPECT_NE(lost.verdict.reason.find("submission s-17"), std::string::npos);

    const Submission nowhere = Submit("board.example");
    EXPECT_EQ(nowhere.verdict.kind, Kind::Failed);
    EXPECT_NE(nowhere.verdict.reason.find("http://"), std::string::npos);
}

// A board over https whose certificate no authority the system trusts signed: nothing of
// the player's leaves for it.
TEST(BoardClient, SendsNothingToABoardWhoseCertificateIsNotTrusted) {
    httplib::SSLServer server(PEKORIN_SOURCE_DIR "/tests/fake_board/self_signed.crt",
                              PEKORIN_SOURCE_DIR "/tests/fake_board/self_signed.key");
    // If the certificate or key did not load, a failed connection would prove nothing about trust.
    ASSERT_TRUE(server.is_valid());
    // Atomic because the handler sets it on the server's thread while the test reads it on its
    // own.
    std::atomic<bool> asked{false};
    // Answers as a board that takes the submission would, so a client that went ahead despite the
    // certificate would be caught by the flag.
    server.Post("/api/submissions", [&](const httplib::Request&, httplib::Response& a) {
        asked = true;
        a.status = 202;
        a.set_content(R"({"id":"x"})", "application/json");
    });
    // Binding comes before the thread starts, so the port is known here; listen_after_bind then
    // blocks that thread until stop().
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Submission s = Submit("https://127.0.0.1:" + std::to_string(port));
    // Stop first, then join: the other way round, the join would wait for ever. Both come before
    // the checks, since a thread still joinable when destroyed ends the whole program.
    server.stop();
    serving.join();
    EXPECT_EQ(s.verdict.kind, Kind::Failed);
    EXPECT_NE(s.verdict.reason.find("no secure connection"), std::string::npos) << s.verdict.reason;
    EXPECT_FALSE(asked.load());
}

TEST(BoardClient, AWaitCutShortLeavesTheSubmissionPending) {
    FakeBoard board({kTaken}, {kPending});
    const auto client = MakeSystemHttpClient();
    int waits = 0;
    // The callback returns true for the first two waits and false for the third. Each wait follows
    // a pending poll, so three polls and the post make the four requests expected below.
    const BoardVerdict verdict = SubmitToBoard(*client, {board.Url(), "50%", kKey}, kReplay, {},
                                               [&](int64_t) { return ++waits < 3; });
    EXPECT_EQ(verdict.kind, Kind::Pending);
    EXPECT_EQ(verdict.id, "s-17");
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(board.Seen().size(), 4u);
    // A percent sign in a name must arrive as a percent sign, not be taken for the start of an
    // escape.
    EXPECT_EQ(board.Seen()[0].name, "50%");
}

// Driven step by step as the page drives it, answers handed in: each request is the one the
// previous answer calls for, and a wait cut short ends the submission as it stands.
TEST(BoardExchange, StepsAsThePageTakesThemAndStopsWhereAWaitIsCutShort) {
    using Step = BoardExchange::Step;
    // Builds an answer in memory; no socket or thread takes part in this test.
    const auto answer = [](int status, std::string body,
                           std::vector<HttpHeader> headers = {}) -> Result<HttpAnswer> {
        return HttpAnswer{status, std::move(headers), std::move(body)};
    };
    // One way of reaching a wait. The last of the answers is the one that brings the wait about,
    // and it is handed in twice: once before a whole wait and again before the one cut short.
    struct CutCase {
        const char* what;
        std::vector<Result<HttpAnswer>> answers;  // before the wait that is cut short
        int64_t waitMs;
        Kind kind;
        // Empty where the board never took the post, as there is no submission to name yet.
        const char* id;
        const char* says;
        const char* url;  // of the request sent again after a whole wait
    };
    // The exchange gets default pacing, so the 5000 and 1000 ms are defaults, while 7000 comes
    // from the Retry-After of 7 s. Being cut short while busy fails the submission, even with an
    // id in hand; being cut short while pending leaves it pending. In the second case the slash in
    // "s/9" must become %2F, or it would split the path in two.
    const std::vector<CutCase> cases = {
        {"busy at the post",
         {answer(503, "", {{"Retry-After", "7"}})},
         7000,
         Kind::Failed,
         "",
         "stopped while the board was busy",
         "http://127.0.0.1:9/b/api/submissions"},
        {"busy at a poll",
         {answer(202, R"({"id":"s/9"})"), answer(429, "")},
         5000,
         Kind::Failed,
         "s/9",
         "stopped while the board was busy",
         "http://127.0.0.1:9/b/api/submissions/s%2F9"},
        {"pending at a poll",
         {answer(202, R"({"id":"s-17"})"), answer(200, R"({"status":"pending"})")},
         1000,
         Kind::Pending,
         "s-17",
         "",
         "http://127.0.0.1:9/b/api/submissions/s-17"},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        BoardExchange exchange({"http://127.0.0.1:9/b", "ぺこ太", kKey}, kReplay, {}, "solo 7");
        ASSERT_EQ(exchange.Current().kind, Step::Kind::Send);
        // Looked at before the first call to Answered, which moves the exchange on to another
        // step.
        const HttpRequest& post = exchange.Current().request;
        EXPECT_EQ(post.method, "POST");
        EXPECT_EQ(post.url, "http://127.0.0.1:9/b/api/submissions");
        EXPECT_EQ(post.body, kReplay);
        for (const Result<HttpAnswer>& a : c.answers) {
            // Each answer is handed in only while a request is outstanding, so an exchange that
            // waited or finished too early fails here.
            ASSERT_EQ(exchange.Current().kind, Step::Kind::Send);
            exchange.Answered(a);
        }
        ASSERT_EQ(exchange.Current().kind, Step::Kind::Wait);
        EXPECT_EQ(exchange.Current().waitMs, c.waitMs);
        exchange.Waited(true);
        ASSERT_EQ(exchange.Current().kind, Step::Kind::Send);
        // After a whole wait the same request goes again; the id is a path piece.
        EXPECT_EQ(exchange.Current().request.url, c.url);
        // The same answer to the same request has to lead back to a wait, this time one that is
        // cut short.
        exchange.Answered(c.answers.back());
        ASSERT_EQ(exchange.Current().kind, Step::Kind::Wait);
        exchange.Waited(false);
        ASSERT_EQ(exchange.Current().kind, Step::Kind::Done);
        const BoardVerdict& verdict = exchange.Current().verdict;
        EXPECT_EQ(verdict.kind, c.kind);
        EXPECT_EQ(verdict.id, c.id);
        // An empty `says`, as in the pending case, is found in any string, so no wording is
        // required there.
        EXPECT_NE(verdict.reason.find(c.says), std::string::npos) << verdict.reason;
        // Done is done: what comes late changes nothing.
        exchange.Answered(answer(200, R"({"status":"accepted"})"));
        exchange.Waited(true);
        EXPECT_EQ(exchange.Current().kind, Step::Kind::Done);
        EXPECT_EQ(exchange.Current().verdict.kind, c.kind);
    }
}

TEST(BoardClient, NamesEachBoardWhenARecordTookPlacesOnSeveral) {
    BoardVerdict verdict;
    verdict.kind = Kind::Accepted;
    // Places on the same board are gathered under one heading: the two "solo" ones follow a single
    // "1 player", then "hundred" opens "100 critters". With one board alone no heading is given,
    // as the first accepted case above shows.
    verdict.places = {{"solo", "week", 1}, {"solo", "all", 4}, {"hundred", "week", 2}};
    EXPECT_EQ(DescribeVerdict(verdict, Language::English),
              "Accepted: 1 player: place 1 this week, place 4 of all time, 100 critters: place 2 "
              "this week");
    EXPECT_EQ(DescribeVerdict(verdict, Language::Japanese),
              "認められました：1人用：今週1位, 歴代4位, 100匹：今週2位");
}

TEST(BoardClient, ShowsWhatTheBoardSaysAsTextOnly) {
    FakeBoard board({kTaken},
                    {{200, R"({"status":"rejected","reason":"bad\u001b[31m red\nline"})"}});
    // The raw string hands the escapes over unread, so it is the client's JSON parser that turns
    // them into a real ESC and a real line end.
    const Submission s = Submit(board.Url());
    ASSERT_EQ(s.verdict.kind, Kind::Rejected);
    // An ESC that got through could recolour or rewrite the terminal the reason is printed on, and
    // a line end could pass for a line of the game's own. What stands in their place is left open.
    EXPECT_EQ(s.verdict.reason.find('\x1b'), std::string::npos);
    EXPECT_EQ(s.verdict.reason.find('\n'), std::string::npos);
}

TEST(PlayerKey, IsThirtyTwoRandomBytesInHex) {
    const Result<std::string> a = NewPlayerKey();
    const Result<std::string> b = NewPlayerKey();
    // Both must hold a key before they are dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(IsMadePlayerKey(*a)) << *a;
    // Two draws of 32 random bytes do not meet in practice; equal keys would mean a fixed or
    // repeated seed.
    EXPECT_NE(*a, *b);
    // One digit short, one too long, the right length with a letter that is not hex, and nothing
    // at all.
    for (const std::string& bad :
         {std::string(63, 'a'), std::string(65, 'a'), std::string(63, 'a') + "G", std::string()})
        EXPECT_FALSE(IsMadePlayerKey(bad)) << bad;
}

}  // namespace
}  // namespace pekorin
