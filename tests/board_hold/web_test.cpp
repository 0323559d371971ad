// The board as a browser and an administrator meet it: every page under its policy and in the
// visitor's language, cross-origin answers only for the configured origins, a submission
// limit per address, moderation that hides and restores with a log, and names that stay text
// in a real browser.
#include <gtest/gtest.h>

#include <cstdio>

#include "board_harness.h"
#include "boardweb/html_text.h"

namespace pekorin::testing {
namespace {

const std::string kToken = "test-token-0123456789abcdefghij";
const std::string kOrigin = "http://127.0.0.1:8080";

std::string Config(int burst) {
    return "public_url = http://127.0.0.1:1\nbrowser_page = " + kOrigin +
           "/\nallowed_origins = " + kOrigin + "\nadmin_token.alice = " + kToken +
           "\nsubmissions_burst = " + std::to_string(burst) +
           "\nsubmissions_per_minute = 1\nlimit_loopback = yes\n";
}

int64_t IdOf(const Answer& answer) {
    return std::stoll(Json(answer.body)["id"].String().value_or("0"));
}

std::string Header(const Answer& answer, const std::string& name) {
    const auto found = answer.headers.find(name);
    return found == answer.headers.end() ? std::string() : found->second;
}

class BoardWebTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam(), folder_);
        if (!database_->available()) GTEST_SKIP() << "PEKORIN_TEST_POSTGRES names no server";
    }

    void StartBoard(int burst = 1000) {
        board_ = std::make_unique<RestartableBoard>(
            folder_.path() / "board", BoardSettings{database_->url(), 2, Config(burst), {}});
        board_->Start();
        client_ = board_->Client();
    }

    int64_t Accepted(const std::string& bytes, const std::string& name, int player) {
        const Answer answer = Submit(*client_, bytes, name, PlayerKey(player));
        EXPECT_TRUE(answer.status == 202 || answer.status == 200) << answer.body;
        const int64_t id = IdOf(answer);
        EXPECT_EQ(WaitForVerdict(*client_, id)["status"].String(), "accepted");
        return id;
    }

    Answer Get(const std::string& path, httplib::Headers headers = {}) {
        return Ask(client_->Get(path, headers));
    }

    TempFolder folder_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<RestartableBoard> board_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_P(BoardWebTest, EveryPageCarriesThePolicyInTheVisitorsLanguage) {
    StartBoard();
    const int64_t id = Accepted(RecordGolden("solo_record"), "はなこ", 1);
    const int64_t player =
        Json(Get("/api/submissions/" + std::to_string(id)).body)["player"].Integer().value_or(0);
    struct Case {
        std::string path, acceptLanguage;
        int status;
        std::string lang, contains;
    };
    const Case cases[] = {
        {"/boards/solo", "ja-JP,ja;q=0.9", 200, "ja", "はなこ"},
        {"/boards/solo?period=all", "en-US,en;q=0.9", 200, "en", "はなこ"},
        {"/boards/solo?period=week&lang=en", "ja", 200, "en", ">733</td>"},
        {"/boards/hundred?period=week", "ja", 200, "ja", "まだ記録はありません。"},
        {"/players/" + std::to_string(player) + "?lang=ja", "en", 200, "ja", "はなこの記録"},
        {"/players/999999", "en", 404, "en", "Not found"},
        {"/boards/versus", "ja", 404, "ja", "見つかりません"},
        {"/boards/solo?period=month", "en", 404, "en", "Not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Answer answer = Get(c.path, {{"Accept-Language", c.acceptLanguage}});
        EXPECT_EQ(answer.status, c.status);
        EXPECT_TRUE(Header(answer, "Content-Security-Policy").starts_with("default-src 'none'"));
        EXPECT_EQ(Header(answer, "X-Content-Type-Options"), "nosniff");
        EXPECT_TRUE(Header(answer, "Content-Type").starts_with("text/html"));
        EXPECT_NE(answer.body.find("<html lang=\"" + c.lang + "\">"), std::string::npos);
        EXPECT_NE(answer.body.find(c.contains), std::string::npos);
    }
    // The watch link opens the browser build on the replay's public address, the same on the
    // page and in the API.
    const std::string watch = kOrigin + "/?replay=http%3A%2F%2F127.0.0.1%3A1%2Freplays%2F" +
                              std::to_string(id) + ".pkreplay";
    EXPECT_NE(Get("/boards/solo?lang=en").body.find("href=\"" + watch + "\""), std::string::npos);
    EXPECT_EQ(Json(Get("/api/boards/solo?period=all").body)["entries"][0]["watch"].String(), watch);
    const Answer css = Get("/board.css");
    EXPECT_EQ(css.status, 200);
    EXPECT_TRUE(Header(css, "Content-Type").starts_with("text/css"));
    EXPECT_EQ(Header(css, "X-Content-Type-Options"), "nosniff");
    const Answer root = Get("/", {{"Accept-Language", "ja"}});
    EXPECT_EQ(root.status, 302);
    EXPECT_EQ(Header(root, "Location"), "/boards/solo?period=all&lang=ja");
}

TEST_P(BoardWebTest, OnlyTheConfiguredOriginMayReadAcrossOrigins) {
    StartBoard();
    const int64_t id = Accepted(RecordGolden("solo_record"), "cors", 1);
    const std::string paths[] = {
        "/api/boards/solo?period=all", "/api/submissions/" + std::to_string(id),
        "/replays/" + std::to_string(id) + ".pkreplay", "/api/submissions/99999"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Header(Get(path, {{"Origin", kOrigin}}), "Access-Control-Allow-Origin"), kOrigin);
        EXPECT_EQ(
            Header(Get(path, {{"Origin", "http://127.0.0.1:8081"}}), "Access-Control-Allow-Origin"),
            "");
        EXPECT_EQ(Header(Get(path), "Access-Control-Allow-Origin"), "");
    }
    struct Preflight {
        std::string path, origin, method, headers;
        bool allowed;
    };
    const Preflight preflights[] = {
        {"/api/submissions", kOrigin, "POST", "content-type,x-pekorin-name,x-pekorin-key", true},
        {"/replays/1.pkreplay", kOrigin, "GET", "", true},
        {"/api/submissions", "https://evil.example", "POST", "x-pekorin-key", false},
        {"/api/submissions", kOrigin, "POST", "x-pekorin-key,authorization", false},
        {"/api/admin/log", kOrigin, "GET", "authorization", false},
    };
    for (const Preflight& p : preflights) {
        SCOPED_TRACE(p.path + " " + p.origin + " " + p.headers);
        httplib::Headers headers = {{"Origin", p.origin},
                                    {"Access-Control-Request-Method", p.method}};
        if (!p.headers.empty()) headers.emplace("Access-Control-Request-Headers", p.headers);
        const Answer answer = Ask(client_->Options(p.path, headers));
        EXPECT_EQ(answer.status, 204);
        EXPECT_EQ(Header(answer, "Access-Control-Allow-Origin"), p.allowed ? p.origin : "");
        EXPECT_EQ(Header(answer, "Access-Control-Allow-Methods").empty(), !p.allowed);
    }
}

TEST_P(BoardWebTest, AnAddressPastItsLimitWaitsAsItIsTold) {
    StartBoard(2);
    const std::string solo = RecordGolden("solo_record");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Submit(*client_, Variant(solo, i), "quick", PlayerKey(1)).status, 202) << i;
    const Answer refused =
        Submit(*client_, Variant(solo, 2), "quick", PlayerKey(1), {{"Origin", kOrigin}});
    EXPECT_EQ(refused.status, 429);
    const int retry = std::atoi(Header(refused, "Retry-After").c_str());
    // One a minute: the next is earned within the minute.
    EXPECT_GE(retry, 1);
    EXPECT_LE(retry, 60);
    EXPECT_FALSE(Json(refused.body)["error"].String().value_or("").empty());
    // A page of ours can read the refusal and when to try again.
    EXPECT_EQ(Header(refused, "Access-Control-Allow-Origin"), kOrigin);
    EXPECT_NE(Header(refused, "Access-Control-Expose-Headers").find("Retry-After"),
              std::string::npos);
    // Reading the boards is not limited.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Get("/api/boards/solo?period=all").status, 200);
}

TEST_P(BoardWebTest, AnAdministratorHidesAndRestoresWithALog) {
    StartBoard();
    const int64_t spam = Accepted(RecordGolden("solo_record"), "spam name", 1);
    const int64_t fair = Accepted(RecordGolden("hundred_record"), "fair", 2);
    const std::string bearer = "Bearer " + kToken;
    const auto post = [&](const std::string& path, const std::string& body,
                          const std::string& authorization) {
        httplib::Headers headers;
        if (!authorization.empty()) headers.emplace("Authorization", authorization);
        return Ask(client_->Post(path, headers, body, "text/plain"));
    };
    const std::string hide = "/api/admin/submissions/" + std::to_string(spam) + "/hide";
    struct Refused {
        std::string path, body, authorization;
        int status;
    };
    const Refused refusals[] = {
        {hide, "spam", "", 401},
        {hide, "spam", "Bearer " + kToken.substr(0, kToken.size() - 1) + "X", 401},
        {hide, "spam", kToken, 401},
        {hide, "", bearer, 400},
        {hide, "two\nlines", bearer, 400},
        {hide, std::string(501, 'x'), bearer, 400},
        {"/api/admin/submissions/99999/hide", "spam", bearer, 404},
        {"/api/admin/entries/abc/hide", "spam", bearer, 404},
    };
    for (const Refused& r : refusals)
        EXPECT_EQ(post(r.path, r.body, r.authorization).status, r.status)
            << r.path << " " << r.authorization << " " << r.body.size();
    const auto listed = [&](const std::string& mode) {
        return Json(Get("/api/boards/" + mode + "?period=all").body)["entries"].size();
    };
    ASSERT_EQ(listed("solo"), 1u);

    ASSERT_EQ(post(hide, "a name that insults", bearer).status, 200);
    EXPECT_EQ(listed("solo"), 0u);
    EXPECT_EQ(listed("hundred"), 1u);
    EXPECT_EQ(Get("/boards/solo?period=all").body.find("spam name"), std::string::npos);
    EXPECT_EQ(Get("/boards/solo?period=week").body.find("spam name"), std::string::npos);
    EXPECT_TRUE(
        Json(Get("/api/submissions/" + std::to_string(spam)).body)["places"].Items().empty());

    const std::string restore = "/api/admin/submissions/" + std::to_string(spam) + "/restore";
    ASSERT_EQ(post(restore, "the name was fine after all", bearer).status, 200);
    EXPECT_EQ(listed("solo"), 1u);
    EXPECT_NE(Get("/boards/solo?period=all").body.find("spam name"), std::string::npos);

    // The log says who did what, why and when, newest first; only with the token.
    EXPECT_EQ(Get("/api/admin/log").status, 401);
    const JsonValue log = Json(Get("/api/admin/log", {{"Authorization", bearer}}).body)["log"];
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["action"].String(), "restore");
    EXPECT_EQ(log[0]["why"].String(), "the name was fine after all");
    EXPECT_EQ(log[1]["action"].String(), "hide");
    EXPECT_EQ(log[1]["why"].String(), "a name that insults");
    for (const JsonValue& record : log.Items()) {
        EXPECT_EQ(record["who"].String(), "alice");
        EXPECT_GT(record["at"].Integer().value_or(0), 1'700'000'000);
    }
    (void)fair;
}

TEST_P(BoardWebTest, AWrongTokenTooOftenIsRefusedEvenWhenRight) {
    StartBoard();
    const auto log = [&](const std::string& token) {
        return Get("/api/admin/log", {{"Authorization", "Bearer " + token}}).status;
    };
    int refused = 0;
    for (int i = 0; i < 10; ++i) refused += log("guess-" + std::to_string(i)) == 429;
    EXPECT_GT(refused, 0);
    EXPECT_EQ(log(kToken), 429);
}

TEST(BoardWebModeration, IsOffWithoutAnAdministrator) {
    TempFolder folder;
    RestartableBoard board(folder.path() / "board", {"", 1, "", {}});
    board.Start();
    auto client = board.Client();
    const Answer answer = Ask(client->Post("/api/admin/entries/1/hide",
                                           {{"Authorization", "Bearer anything-at-all-here-0123"}},
                                           "x", "text/plain"));
    EXPECT_EQ(answer.status, 403);
}

// What a browser makes of the page: a name of markup is text in the table, and no element of
// it exists in the document.
TEST_P(BoardWebTest, ABrowserShowsMarkupNamesAsText) {
    const char* chromium = "/usr/bin/chromium";
    if (access(chromium, X_OK) != 0) GTEST_SKIP() << "no Chromium";
    StartBoard();
    const std::string names[] = {"<svg onload=a()>", "<img src=x>", "</td><b>bold</b>"};
    const std::string solo = RecordGolden("solo_record");
    for (size_t i = 0; i < std::size(names); ++i)
        Accepted(Variant(solo, static_cast<int>(i)), names[i], static_cast<int>(i) + 10);
    const fs::path profile = folder_.path() / "chromium";
    const std::string command =
        std::string(chromium) +
        " --headless --disable-gpu --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync --no-sandbox --user-data-dir=" +
        Quoted(profile.string()) + " --dump-dom " +
        Quoted(board_->Address() + "/boards/solo?period=all&lang=en") + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string dom;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) dom.append(chunk, n);
    pclose(pipe);
    ASSERT_NE(dom.find("<table>"), std::string::npos) << dom;
    for (const std::string& name : names)
        EXPECT_NE(dom.find(board::EscapeHtml(name)), std::string::npos)
            << name << " is not shown as text";
    EXPECT_EQ(dom.find("<svg"), std::string::npos);
    EXPECT_EQ(dom.find("<img"), std::string::npos);
    EXPECT_EQ(dom.find("<b>"), std::string::npos);
    // Three rows of names, none cut short by a name that closed its cell.
    size_t rows = 0;
    for (size_t at = dom.find("<td class=\"name\""); at != std::string::npos;
         at = dom.find("<td class=\"name\"", at + 1))
        ++rows;
    EXPECT_EQ(rows, std::size(names));
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardWebTest, ::testing::ValuesIn(StoreKinds()));

}  // namespace
}  // namespace pekorin::testing
