// Whatever is sent, the board stays up and every submission ends accepted or rejected with a
// reason; what it accepts is exactly what the game itself proves of those bytes, so no edited
// replay enters a board with a record it does not make; SQL in any parameter is only text.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "board_harness.h"
#include "boardweb/html_text.h"

namespace pekorin::testing {
namespace {

using namespace std::chrono_literals;

const std::string kGenerous = "submissions_burst = 1000000\nqueue_bound = 1000000\n";

// A proof as lines to compare: what it rests on, then one line a record.
std::vector<std::string> ProofLines(const JsonValue& proof, const JsonValue& records,
                                    const char* rankKey, const char* levelKey) {
    std::vector<std::string> lines = {
        "game " + proof["game"].String().value_or("?") + " rules " +
        std::to_string(proof["rules"].Integer().value_or(-1)) + " seed " +
        std::to_string(proof["seed"].Integer().value_or(-1)) + " rank " +
        proof[rankKey]["sha256"].String().value_or("none") + " level " +
        proof[levelKey]["sha256"].String().value_or("none")};
    for (const JsonValue& record : records.Items())
        lines.push_back(record["mode"].String().value_or("?") + " " +
                        std::to_string(record["score"].Integer().value_or(-1)) + " " +
                        std::to_string(record["frame"].Integer().value_or(-1)));
    return lines;
}

// The game's own check of the bytes, run apart from the board, or nullopt when the game
// refuses the replay.
std::optional<std::vector<std::string>> GameProof(const std::string& bytes,
                                                  const fs::path& scratch) {
    const fs::path file = scratch / "check.pkreplay";
    WriteBytes(file, bytes);
    const std::string command = std::string(PEKORIN_HEADLESS_EXE) + " --data-dir " +
                                Quoted(BuildDataDir()) + " --max-frames 144000 --replay " +
                                Quoted(file.string()) + " --proof-json - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("popen failed");
    std::string out;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    const int status = pclose(pipe);
    if (status != 0 || out.empty()) return std::nullopt;
    const JsonValue proof = Json(out);
    return ProofLines(proof, proof["scores"], "rank_txt", "level_txt");
}

// The board's proof in the same lines; the records the board keeps are those above zero.
std::vector<std::string> BoardProof(const JsonValue& verdict) {
    return ProofLines(verdict["proof"], verdict["proof"]["records"], "rank_txt", "level_txt");
}

int64_t IdOf(const Answer& answer) {
    return std::stoll(Json(answer.body)["id"].String().value_or("0"));
}

// Mutations of a replay as a careless or hostile sender makes them: bytes changed, cut,
// doubled, lines swapped, numbers pushed to their edges.
std::string Mutate(const std::string& replay, std::mt19937_64& random) {
    std::string out = replay;
    const auto at = [&](size_t size) { return size == 0 ? 0 : random() % size; };
    switch (random() % 9) {
        case 0:
            if (!out.empty()) out[at(out.size())] = static_cast<char>(random());
            break;
        case 1:
            out.resize(at(out.size()));
            break;
        case 2: {
            const size_t from = at(out.size());
            out.erase(from, random() % 64);
            break;
        }
        case 3: {
            const size_t from = at(out.size());
            out.insert(from, out.substr(at(out.size()), random() % 200));
            break;
        }
        case 4: {
            std::string noise(random() % 32, '\0');
            for (char& c : noise) c = static_cast<char>(random());
            out.insert(at(out.size()), noise);
            break;
        }
        case 5: {  // a number somewhere made huge, negative or empty
            static const char* kNumbers[] = {"-1",         "0",          "99999999999999999999",
                                             "4294967296", "2147483648", "",
                                             "1e9",        "0x10",       "144001"};
            const size_t digit = out.find_first_of("0123456789", at(out.size()));
            if (digit == std::string::npos) break;
            const size_t end = out.find_first_not_of("0123456789", digit);
            out.replace(digit, end - digit, kNumbers[random() % std::size(kNumbers)]);
            break;
        }
        case 6: {  // two lines swapped
            std::vector<std::string> lines;
            std::istringstream in(out);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() < 2) break;
            std::swap(lines[at(lines.size())], lines[at(lines.size())]);
            out.clear();
            for (const std::string& line : lines) out += line + "\n";
            break;
        }
        case 7: {  // an event for a frame long after the close, or before the first
            const size_t events = out.find("\nevents\n");
            if (events == std::string::npos) break;
            const char* kEvents[] = {"200000 key Left down\n", "0 key Left down\n",
                                     "5 key NoSuchKey down\n", "7 press 99999 -5\n",
                                     "9 cursor 1 1 1 1\n",     "10 close\n"};
            out.insert(events + 8, kEvents[random() % std::size(kEvents)]);
            break;
        }
        default:  // the whole of it twice
            out += out;
    }
    return out;
}

class HostileTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam(), folder_);
        if (!database_->available()) GTEST_SKIP() << "PEKORIN_TEST_POSTGRES names no server";
        board_ = std::make_unique<RestartableBoard>(
            folder_.path() / "board", BoardSettings{database_->url(), 4, kGenerous, {}});
        board_->Start();
        client_ = board_->Client();
    }

    // Submits each body; every one is answered (202, 200, or 400 for what cannot be a replay),
    // and each taken one settles as accepted with the game's own proof or rejected with a
    // reason. Returns how many were accepted.
    int SubmitAll(const std::vector<std::string>& bodies, const std::string& claim = {}) {
        std::map<int64_t, size_t> ids;
        int accepted = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            httplib::Headers extra;
            if (!claim.empty()) extra.emplace("X-Pekorin-Claim", claim);
            const Answer answer = Submit(*client_, bodies[i], "hostile", PlayerKey(i % 7), extra);
            EXPECT_TRUE(answer.status == 202 || answer.status == 200 || answer.status == 400 ||
                        answer.status == 413)
                << i << ": " << answer.status << " " << answer.body;
            if (answer.status == 400) {
                EXPECT_TRUE(bodies[i].empty() || !claim.empty()) << i;
            }
            if (answer.status == 202 || answer.status == 200) ids[IdOf(answer)] = i;
        }
        EXPECT_TRUE(board_->Running()) << board_->Log();
        for (const auto& [id, i] : ids) {
            const JsonValue verdict = WaitForVerdict(*client_, id);
            const auto status = verdict["status"].String();
            if (status == "rejected") {
                EXPECT_FALSE(verdict["reason"].String().value_or("").empty()) << i;
                EXPECT_TRUE(verdict["refusal"].String().has_value()) << i;
                continue;
            }
            EXPECT_EQ(status, "accepted") << i;
            ++accepted;
            const auto game = GameProof(bodies[i], folder_.path());
            EXPECT_TRUE(game.has_value()) << "the board took a replay the game refuses: " << i;
            if (game) {
                EXPECT_EQ(BoardProof(verdict), *game) << i;
            }
            EXPECT_GT(BoardProof(verdict).size(), 1u) << "accepted without a record: " << i;
        }
        EXPECT_TRUE(board_->Running()) << board_->Log();
        std::printf(
            "%zu sent: %zu taken (%d accepted, %zu rejected with a reason), %zu refused "
            "at the door\n",
            bodies.size(), ids.size(), accepted, ids.size() - accepted, bodies.size() - ids.size());
        return accepted;
    }

    TempFolder folder_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<RestartableBoard> board_;
    std::unique_ptr<httplib::Client> client_;
};

// How many mutations: a sample here; bench/board_hostile.sh sets thousands.
int MutationCount() {
    const char* count = std::getenv("PEKORIN_HOSTILE_COUNT");
    return count && *count ? std::atoi(count) : 240;
}

TEST_P(HostileTest, MutatedReplaysAndTheFuzzCorpusAreJudgedWithoutHarm) {
    const std::vector<std::string> originals = {RecordGolden("solo_record"),
                                                RecordGolden("hundred_record"), BenchReplay()};
    std::vector<std::string> bodies;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(PEKORIN_SOURCE_DIR) / "fuzz" / "corpus"))
        if (entry.is_regular_file()) bodies.push_back(ReadBytes(entry.path()));
    std::mt19937_64 random(0x34);
    for (int i = 0; i < MutationCount(); ++i) {
        std::string body = originals[i % originals.size()];
        for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) body = Mutate(body, random);
        bodies.push_back(std::move(body));
    }
    SubmitAll(bodies);
}

// Each forgery keeps the claim of the original record. None enters a board unless the game
// itself proves that record from the forged bytes.
TEST_P(HostileTest, AForgedProofNeverEntersABoard) {
    const std::string solo = RecordGolden("solo_record");
    struct Case {
        std::string name, bytes, claim;
        bool entersBoard;
    };
    // Each forgery in bytes of its own: the same bytes are the same submission, whatever is
    // claimed.
    const auto from = [&](int n) { return Variant(solo, n); };
    const auto header = [&](int n, const std::string& key, const std::string& value) {
        return WithHeader(from(n), key, value);
    };
    std::string titles = Base64Decode(HeaderValue(solo, "level-txt"));
    titles.replace(titles.find("100000"), 6, "999999");
    const std::string format = HeaderValue("\n" + solo, "pkreplay");
    const Case cases[] = {
        {"the true record", solo, "solo 733", true},
        {"a higher score claimed", from(1), "solo 7330", false},
        {"a score of another mode claimed", from(2), "hundred 733", false},
        {"other rules", header(3, "rules", "2"), "solo 733", false},
        {"a newer format",
         WithHeader("\n" + from(4), "pkreplay", std::to_string(std::stoi(format) + 1)).substr(1),
         "solo 733", false},
        {"a version no game writes", header(5, "game", "1.0.0-cheat"), "solo 733", false},
        {"another seed", header(6, "seed", "15"), "solo 733", false},
        {"a starting level that is not base64", header(7, "level-txt", "!!!!"), "solo 733", false},
        {"the events cut before the record",
         from(8).substr(0, from(8).find("\n170 ")) + "\n171 close\n", "solo 733", false},
        // Starting files of one's own choosing make no other score: they enter, under their
        // own fingerprints.
        {"a starting level of other titles", header(9, "level-txt", Base64Encode(titles)),
         "solo 733", true},
        {"a starting table of other scores", from(10), "solo 733", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer =
            Submit(*client_, c.bytes, "forger", PlayerKey(99), {{"X-Pekorin-Claim", c.claim}});
        ASSERT_TRUE(answer.status == 202 || answer.status == 200) << answer.body;
        const JsonValue verdict = WaitForVerdict(*client_, IdOf(answer));
        const bool accepted = verdict["status"].String() == "accepted";
        if (accepted) {
            const auto game = GameProof(c.bytes, folder_.path());
            ASSERT_TRUE(game.has_value());
            EXPECT_EQ(BoardProof(verdict), *game);
        } else {
            EXPECT_FALSE(verdict["reason"].String().value_or("").empty());
        }
        // Whether it entered or not, the game's own check agrees: an entry is a record the
        // bytes make.
        EXPECT_EQ(accepted, c.entersBoard) << verdict["reason"].String().value_or("");
    }
    // The one-player board holds the forger's one best, the true record, and nothing else.
    const JsonValue board = Json(Ask(client_->Get("/api/boards/solo?period=all")).body);
    ASSERT_EQ(board["entries"].size(), 1u);
    EXPECT_EQ(board["entries"][0]["score"].Integer(), 733);
    EXPECT_TRUE(
        Json(Ask(client_->Get("/api/boards/hundred?period=all")).body)["entries"].Items().empty());
}

TEST_P(HostileTest, SqlInAnyParameterIsOnlyText) {
    const std::string solo = RecordGolden("solo_record");
    const std::string hundred = RecordGolden("hundred_record");
    const std::string names[] = {"'; DROP TABLE x;", "1' OR '1'='1", "\"); DELETE FROM",
                                 "x'||(SELECT 1)--", "1; SELECT 1 --"};
    std::vector<int64_t> ids;
    for (size_t i = 0; i < std::size(names); ++i) {
        const Answer answer = Submit(*client_, Variant(i % 2 ? hundred : solo, static_cast<int>(i)),
                                     names[i], PlayerKey(200 + i));
        ASSERT_TRUE(answer.status == 202) << names[i] << ": " << answer.body;
        ids.push_back(IdOf(answer));
    }
    for (const int64_t id : ids)
        ASSERT_EQ(WaitForVerdict(*client_, id)["status"].String(), "accepted");
    const auto boards = [&] {
        return Ask(client_->Get("/api/boards/solo?period=all")).body +
               Ask(client_->Get("/api/boards/hundred?period=all")).body;
    };
    const std::string before = boards();

    // Every other parameter, with SQL in it: answered as a value that names nothing.
    struct Probe {
        std::string path;
        std::set<int> statuses;
    };
    const std::string inject = "%27%20OR%20%271%27%3D%271";
    const Probe probes[] = {
        {"/api/submissions/1%20OR%201=1", {400, 404}},
        {"/api/submissions/" + inject, {400, 404}},
        {"/api/boards/solo" + inject + "?period=all", {400, 404}},
        {"/api/boards/solo?period=all" + inject, {400, 404}},
        {"/api/boards/solo?period=week%27;DROP%20TABLE%20entries;--", {400, 404}},
        {"/replays/1%20OR%201=1.pkreplay", {400, 404}},
        {"/boards/solo" + inject, {404}},
        {"/boards/solo?period=all" + inject, {404}},
        {"/boards/solo?period=all&lang=" + inject, {200}},
        {"/players/1%20OR%201=1", {404}},
        {"/players/" + inject, {404}},
    };
    for (const Probe& probe : probes) {
        const Answer answer = Ask(client_->Get(probe.path));
        EXPECT_TRUE(probe.statuses.count(answer.status)) << probe.path << ": " << answer.status;
    }
    // The headers that are not the name: refused as what they are, never run.
    const Answer badKey = Submit(*client_, Variant(solo, 40), "key", "abc'; DROP TABLE players;--");
    EXPECT_EQ(badKey.status, 400);
    const Answer badClaim = Submit(*client_, Variant(solo, 41), "claim", PlayerKey(300),
                                   {{"X-Pekorin-Claim", "solo 1; DROP TABLE entries"}});
    EXPECT_EQ(badClaim.status, 400);

    EXPECT_EQ(boards(), before);
    // The names are shown as they were given, in the API and on the pages.
    const std::string page = Ask(client_->Get("/boards/solo?period=all&lang=en")).body +
                             Ask(client_->Get("/boards/hundred?period=all&lang=en")).body;
    for (size_t i = 0; i < std::size(names); ++i) {
        const JsonValue verdict = WaitForVerdict(*client_, ids[i]);
        EXPECT_EQ(verdict["name"].String(), names[i]);
        EXPECT_NE(page.find(board::EscapeHtml(names[i])), std::string::npos) << names[i];
    }
    // And the tables are all still there: a new submission goes through.
    const Answer after = Submit(*client_, Variant(solo, 42), "after", PlayerKey(301));
    ASSERT_EQ(after.status, 202) << after.body;
    EXPECT_EQ(WaitForVerdict(*client_, IdOf(after))["status"].String(), "accepted");
}

INSTANTIATE_TEST_SUITE_P(Stores, HostileTest, ::testing::ValuesIn(StoreKinds()));

}  // namespace
}  // namespace pekorin::testing
