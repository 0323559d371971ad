// The store, against SQLite always and against PostgreSQL when PEKORIN_TEST_POSTGRES names
// a server (tests/postgres.sh start prints one): each test gets a database of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <thread>

#include "board/board_schema.h"
#include "board/board_store.h"
#include "board/player_name.h"
#include "board/sql_connection.h"
#include "board_fixture.h"

namespace pekorin {
namespace {

using namespace testing;

// Thursday 2027-01-07 12:00 UTC; its week began on Monday 2027-01-04.
constexpr UnixSeconds kNow = 1799323200;
// Midnight, 302400 seconds or three and a half days before kNow. An entry at kMonday + 10
// therefore counts for the current week and one at kMonday - 10 only for the board of all time.
constexpr UnixSeconds kMonday = 1799020800;

// The parameter names the backend, "sqlite" or "postgresql", so each test below runs once for each
// of them. SetUp opens a store on an empty database, and the helpers put submissions into it
// through the store's own calls, not by SQL.
class StoreTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam(), folder_);
        // The skip returns from SetUp before the store is opened, and gtest then leaves out the
        // test body, so no test meets a null store_. TearDown still runs, and resetting an empty
        // pointer does nothing.
        if (!database_->available()) GTEST_SKIP() << "PEKORIN_TEST_POSTGRES is not set";
        store_ = OpenBoardStore(database_->url(), folder_.path().string());
    }
    // The store closes its connection here, while the database and the folder it was opened on
    // still exist.
    void TearDown() override { store_.reset(); }

    // A new submission by the player of `key`, with bytes of its own.
    int64_t Submit(const std::string& key, const std::string& name, UnixSeconds at,
                   const std::string& bytes = "") {
        NewSubmission s;
        // The counter makes the bytes differ from call to call ("replay " with 1, then with 2).
        // Equal bytes would come back as the submission already there, and a test counting on two
        // would have one.
        s.bytes = bytes.empty() ? Named("replay ", ++made_) : bytes;
        s.sha256 = HashPlayerKey(s.bytes);  // SHA-256 in hex, as the server takes it
        s.name = name;
        s.keyHash = key;
        s.receivedAt = at;
        return store_->Submit(s).id;
    }
    // An accepted verdict: no refusal is set, and the proof carries fixed values. The board test
    // reads back "1.0.0" and rules version 1 from here, so changing them means changing it too.
    static Verdict Taken(std::vector<ProvenRecord> records) {
        Verdict v;
        v.proof.gameVersion = "1.0.0";
        v.proof.rulesVersion = 1;
        v.proof.seed = 7;
        v.proof.frames = 400;
        v.proof.records = std::move(records);
        return v;
    }
    // Submitted and accepted at once with one record.
    int64_t Entered(const std::string& key, const std::string& name, const std::string& mode,
                    int32_t score, UnixSeconds at) {
        // The same time serves for receipt and verdict, so tests that call this one after another
        // get entries in the order of their calls even when the times are equal.
        const int64_t id = Submit(key, name, at);
        store_->Finish(id, Taken({{mode, score, 100}}), at);
        return id;
    }

    // Members are destroyed in reverse order, so the folder has to be declared first: the database
    // and the store above it are gone before its files are removed.
    TempFolder folder_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<BoardStore> store_;
    int made_ = 0;
};

TEST_P(StoreTest, MigrationsRunOnceAndAReopenedStoreKeepsEverything) {
    EXPECT_EQ(store_->Kind(), GetParam() == "sqlite" ? "sqlite" : "postgresql");
    EXPECT_EQ(store_->SchemaVersion(), Migrations().back().number);
    const int64_t id = Entered("k1", "Ana", "solo", 500, kNow);
    // The first store is closed before the second opens, so what is read below has come from the
    // database and not from memory.
    store_.reset();
    // Opening again finds every migration applied and runs none.
    store_ = OpenBoardStore(database_->url(), folder_.path().string());
    EXPECT_EQ(store_->SchemaVersion(), Migrations().back().number);
    const auto view = store_->Submission(id, kNow);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->status, SubmissionStatus::Accepted);
    EXPECT_EQ(store_->Board("solo", Period::All, kNow).size(), 1u);
}

TEST_P(StoreTest, ADatabaseOfAnEarlierSchemaIsMigratedKeepingItsReplays) {
    // The fixture's store is not used here. The test builds a database of its own, in its own
    // folder, so that the schema can be stopped at the first migration.
    store_.reset();
    // A fresh database as the first migration left it, with one submission in it.
    TempFolder oldFolder;
    TestDatabase old(GetParam(), oldFolder);
    // The seven characters cut from the SQLite url are its prefix, as OpenSqlite takes the rest
    // alone, while OpenPostgres takes the url whole. A bare connection is needed because
    // OpenBoardStore would bring the schema up to date at once.
    std::unique_ptr<SqlConnection> c =
        GetParam() == "sqlite" ? OpenSqlite(old.url().substr(7)) : OpenPostgres(old.url());
    const SqlDialect dialect = c->Dialect();
    // The table that records applied migrations is made by hand, since the store that would
    // otherwise keep it is not open yet. Its columns must match what the store expects to find.
    c->Script(
        "CREATE TABLE schema_migrations (number INTEGER PRIMARY KEY, what TEXT NOT NULL, "
        "applied_at BIGINT NOT NULL)");
    c->Script(MigrationSql(Migrations()[0], dialect));
    // This row marks migration 1 as applied, so that the store opened below has only the later
    // ones to run and does not create the first tables twice.
    c->Query("INSERT INTO schema_migrations VALUES (1, 'first', 0)");
    // The first row of a new table gets id 1, and the two inserts below rely on that: the
    // submission names player 1, and the queue names submission 1.
    c->Query("INSERT INTO players (key_hash, name, first_seen) VALUES ('k', 'Ana', 0)");
    // The length is given because the bytes hold a NUL: eight letters, the NUL, 0x01 and 0xfe make
    // 11. Without it the string would end after "pkreplay".
    const std::string bytes("pkreplay\0\x01\xfe", 11);
    // The replay goes in as a bound value of type SqlBytes, since a NUL and 0xfe could not stand
    // in the SQL text.
    c->Query(
        "INSERT INTO submissions (sha256, player_id, received_at, bytes) VALUES ('s', 1, 0, $1)",
        {SqlBytes{bytes}});
    c->Query("INSERT INTO queue (submission_id) VALUES (1)");
    // The connection is closed first, so that the migrations do not have to share the database
    // with it.
    c.reset();

    store_ = OpenBoardStore(old.url(), oldFolder.path().string());
    EXPECT_EQ(store_->SchemaVersion(), Migrations().back().number);
    EXPECT_EQ(store_->ReplayBytes(1), bytes);
    // Reading the bytes shows that the submission survived; claiming it shows that its place in
    // the queue did as well, under the columns the later migrations leave.
    const auto claimed = store_->ClaimNext("w", kNow, 100);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->bytes, bytes);
}

TEST_P(StoreTest, IdenticalBytesAreOneSubmissionWhoeverSendsThem) {
    NewSubmission s;
    // Eleven characters up to the newline, the NUL, 0xff and the seven of " binary" make 20. The
    // explicit length keeps what follows the NUL.
    s.bytes = std::string("pkreplay 2\n\0\xff binary", 20);
    // A made-up digest of the right length, not that of the bytes. Submit takes it as handed over,
    // and both calls below pass the same one.
    s.sha256 = std::string(64, 'c');
    s.name = "Ana";
    s.keyHash = "k1";
    s.receivedAt = kNow;
    const SubmitOutcome first = store_->Submit(s);
    EXPECT_FALSE(first.existing);
    // Only the sender changes. The second call gets the first id back, adds nothing to the queue,
    // and leaves the submission under Ana's name.
    s.keyHash = "k2";
    s.name = "Bo";
    const SubmitOutcome again = store_->Submit(s);
    EXPECT_TRUE(again.existing);
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(store_->QueueLength(), 1);
    // The bytes come back as they went in, NUL and all.
    EXPECT_EQ(store_->ReplayBytes(first.id), s.bytes);
    EXPECT_EQ(store_->Submission(first.id, kNow)->name, "Ana");
}

TEST_P(StoreTest, TheQueueGivesEachReplayToOneWorkerOldestFirst) {
    // All three arrive at the same second, so the time alone cannot order them: the order of
    // submission has to decide.
    const int64_t a = Submit("k1", "Ana", kNow), b = Submit("k1", "Ana", kNow),
                  c = Submit("k2", "Bo", kNow);
    const auto first = store_->ClaimNext("w1", kNow, 100);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, a);
    EXPECT_EQ(first->attempts, 1);
    EXPECT_EQ(store_->ClaimNext("w2", kNow, 100)->id, b);
    // An unclaimed replay keeps its old place: the next claim gets b again and not c, which was
    // submitted after it.
    store_->Unclaim(b);
    EXPECT_EQ(store_->ClaimNext("w2", kNow, 100)->id, b);
    EXPECT_EQ(store_->ClaimNext("w3", kNow, 100)->id, c);
    // With a, b and c held by w1, w2 and w3 and no lease run out at kNow, there is nothing to
    // give, and the claim comes back empty.
    EXPECT_FALSE(store_->ClaimNext("w4", kNow, 100));
    // A worker that held a replay past its lease died with its board: the replay goes again.
    const auto retaken = store_->ClaimNext("w4", kNow + 101, 100);
    // At kNow + 101 all three leases of 100 seconds have ended, and the oldest, a, goes first. Its
    // attempts rise to 2, so a replay that keeps losing its worker can be told from a new one.
    ASSERT_TRUE(retaken);
    EXPECT_EQ(retaken->id, a);
    EXPECT_EQ(retaken->attempts, 2);
    store_->Finish(a, Taken({{"solo", 10, 5}}), kNow + 102);
    // The first worker finishing late changes nothing: one verdict, one entry.
    store_->Finish(a, Verdict::Refuse(Refusal::Damaged, "late"), kNow + 103);
    EXPECT_EQ(store_->Submission(a, kNow)->status, SubmissionStatus::Accepted);
    EXPECT_EQ(store_->PlayerEntries(store_->Submission(a, kNow)->playerId).size(), 1u);
    // Claimed replays still count: b and c remain in the queue until they are finished, and only a
    // has left it.
    EXPECT_EQ(store_->QueueLength(), 2);
    // A board starting again frees what its dead process held, without the lease.
    EXPECT_EQ(store_->ClaimHolders(), (std::vector<std::string>{"w2", "w3"}));
    // The return value is the number of claims freed, here c alone. The claim after it is made at
    // kNow, when the lease of w2 on b still runs, so w5 can only get c.
    EXPECT_EQ(store_->ReleaseClaimsOf("w3"), 1);
    EXPECT_EQ(store_->ClaimNext("w5", kNow, 100)->id, c);
    EXPECT_EQ(store_->ClaimHolders(), (std::vector<std::string>{"w2", "w5"}));
}

TEST_P(StoreTest, WorkersClaimingAtOnceNeverShareAReplay) {
    constexpr int kReplays = 40, kWorkers = 6;
    // The keys repeat as k0, k1 and k2, so the threads also write entries for the same player at
    // the same time.
    for (int k = 0; k < kReplays; ++k) Submit(Named("k", k % 3), "P", kNow);
    std::mutex mutex;
    // A multiset keeps a replay that was claimed twice as two elements. A plain set would swallow
    // the second one and hide the very error looked for.
    std::multiset<int64_t> claimed;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            // A worker stops when a claim comes back empty. All claims are made at kNow, so no
            // lease of 1000 seconds can run out and hand a replay out again by right.
            while (const auto q = store_->ClaimNext(Named("w", w), kNow, 1000)) {
                store_->Finish(q->id, Taken({{"solo", static_cast<int32_t>(q->id), 1}}), kNow);
                // The lock guards only the list of claims. ClaimNext and Finish run outside it, or
                // the threads would take turns and the store would not be tried by calls that
                // overlap.
                const std::lock_guard lock(mutex);
                claimed.insert(q->id);
            }
        });
    for (std::thread& t : workers) t.join();
    // Forty claims in all and forty different ids: together these show that none was left out and
    // none given twice.
    EXPECT_EQ(claimed.size(), static_cast<size_t>(kReplays));
    EXPECT_EQ(std::set<int64_t>(claimed.begin(), claimed.end()).size(), claimed.size());
    EXPECT_EQ(store_->QueueLength(), 0);
}

TEST_P(StoreTest, ABoardHasEachPlayersBestEqualScoresInOrderOfEntry) {
    struct Row {
        const char* key;
        const char* name;
        const char* mode;
        int32_t score;
        UnixSeconds at;
    };
    // In the order submitted.
    const std::vector<Row> rows = {
        {"ana", "Ana", "solo", 500, kMonday - 10},  // last week
        {"bo", "Bo", "solo", 700, kMonday + 10},
        {"cy", "Cy", "solo", 500, kMonday + 20},       // equal to Ana's, entered later
        {"bo", "Bo", "solo", 700, kMonday + 30},       // equal to Bo's own best: the first stays
        {"ana", "Ana", "solo", 300, kMonday + 40},     // below Ana's best
        {"dee", "Dee", "hundred", 900, kMonday + 50},  // another board
        {"ed", "Ed", "solo", 100, kMonday + 60},
    };
    std::vector<int64_t> ids;
    // The ids keep the index of their row, so ids[4] below is Ana's 300.
    for (const Row& r : rows) ids.push_back(Entered(r.key, r.name, r.mode, r.score, r.at));

    struct Expected {
        Period period;
        std::vector<std::pair<std::string, int32_t>> order;
        std::vector<int64_t> submissions;
    };
    // Ana's 500 was entered ten seconds before the week began. Over all time it stands ahead of
    // Cy's equal but later 500; in the week it does not count, so her 300 takes its place and she
    // falls behind Cy.
    for (const Expected& e : {
             Expected{Period::All,
                      {{"Bo", 700}, {"Ana", 500}, {"Cy", 500}, {"Ed", 100}},
                      {ids[1], ids[0], ids[2], ids[6]}},
             Expected{Period::Week,
                      {{"Bo", 700}, {"Cy", 500}, {"Ana", 300}, {"Ed", 100}},
                      {ids[1], ids[2], ids[4], ids[6]}},
         }) {
        SCOPED_TRACE(e.period == Period::All ? "all" : "week");
        const std::vector<BoardEntry> board = store_->Board("solo", e.period, kNow);
        // An assertion that stops, because the loop indexes the expected rows by the size of the
        // board.
        ASSERT_EQ(board.size(), e.order.size());
        for (size_t k = 0; k < board.size(); ++k) {
            // Places run on without sharing: Ana and Cy both have 500 and stand second and third.
            EXPECT_EQ(board[k].place, static_cast<int>(k) + 1);
            EXPECT_EQ(board[k].name, e.order[k].first);
            EXPECT_EQ(board[k].score, e.order[k].second);
            EXPECT_EQ(board[k].submissionId, e.submissions[k]);
            EXPECT_EQ(board[k].gameVersion, "1.0.0");
            EXPECT_EQ(board[k].rulesVersion, 1);
        }
    }
    EXPECT_EQ(store_->Board("hundred", Period::All, kNow).size(), 1u);
    EXPECT_TRUE(store_->Board("versus", Period::All, kNow).empty());
    // The places a submission holds now, on both periods.
    const auto cy = store_->Submission(ids[2], kNow);
    // One place for each period, all time first: third there behind Bo and Ana, second in the
    // week, where Ana has only 300.
    ASSERT_EQ(cy->places.size(), 2u);
    EXPECT_EQ(cy->places[0].place, 3);
    EXPECT_EQ(cy->places[1].period, Period::Week);
    EXPECT_EQ(cy->places[1].place, 2);
    // Bo's second 700 is no best of anyone's: it holds no place.
    EXPECT_TRUE(store_->Submission(ids[3], kNow)->places.empty());
}

TEST_P(StoreTest, TheTopHundredOnly) {
    // The scores run from 0 to 104, one player each. The list ends after a hundred rows, so the
    // five lowest, 0 to 4, drop out and the last one shown is 5.
    for (int k = 0; k < 105; ++k) Entered(Named("p", k), Named("P", k), "solo", k, kNow);
    const std::vector<BoardEntry> board = store_->Board("solo", Period::All, kNow);
    ASSERT_EQ(board.size(), 100u);
    EXPECT_EQ(board.front().score, 104);
    EXPECT_EQ(board.back().score, 5);
}

TEST_P(StoreTest, AHiddenEntryIsNeverListedAndTheLogSaysWhoHidIt) {
    const int64_t bo = Entered("bo", "Bo", "solo", 700, kNow);
    Entered("ana", "Ana", "solo", 500, kNow);
    // Hiding works on an entry, not on a submission, so the id comes from the board's row.
    const int64_t boEntry = store_->Board("solo", Period::All, kNow)[0].entryId;
    ASSERT_TRUE(store_->SetHidden(boEntry, true, "mod", "a bot", kNow + 1));
    const auto board = store_->Board("solo", Period::All, kNow);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].name, "Ana");
    // Places are counted over what is shown: Ana moves up from 2 to 1 and leaves no gap.
    EXPECT_EQ(board[0].place, 1);
    EXPECT_TRUE(store_->Submission(bo, kNow)->places.empty());
    EXPECT_TRUE(store_->Entry(boEntry)->hidden);
    ASSERT_TRUE(store_->SetHidden(boEntry, false, "lead", "it was not", kNow + 2));
    EXPECT_EQ(store_->Board("solo", Period::All, kNow)[0].name, "Bo");
    // An unknown entry gives false and leaves no line in the log, which is why the log below has
    // two lines and not three.
    EXPECT_FALSE(store_->SetHidden(999999, true, "mod", "none", kNow));
    const auto log = store_->ModerationLog();
    ASSERT_EQ(log.size(), 2u);
    // The log runs newest first, so the restoring at kNow + 2 stands before the hiding at kNow +
    // 1.
    EXPECT_EQ(log[0].action, "restore");
    EXPECT_EQ(log[0].who, "lead");
    EXPECT_EQ(log[1].action, "hide");
    EXPECT_EQ(log[1].why, "a bot");
    EXPECT_EQ(log[1].entryId, boEntry);
}

TEST_P(StoreTest, ARejectedSubmissionKeepsItsReasonAndEntersNoBoard) {
    const int64_t id = Submit("k", "Ana", kNow);
    Verdict refused = Verdict::Refuse(Refusal::OtherRules, "made under rules version 9");
    refused.proof.records = {
        {"solo", 9999, 1}};  // whatever a refused proof says, it counts for nothing
    store_->Finish(id, refused, kNow);
    const auto view = store_->Submission(id, kNow);
    EXPECT_EQ(view->status, SubmissionStatus::Rejected);
    EXPECT_EQ(view->refusal, Refusal::OtherRules);
    EXPECT_EQ(view->reason, "made under rules version 9");
    // The proof handed over with the refusal is not shown in the view, though the refusal and its
    // reason are.
    EXPECT_FALSE(view->proof);
    EXPECT_TRUE(store_->Board("solo", Period::All, kNow).empty());
    EXPECT_FALSE(store_->Submission(id + 1000, kNow));
}

TEST_P(StoreTest, OneSubmissionEntersEachModeItMadeARecordIn) {
    const int64_t id = Submit("k", "Ana", kNow);
    store_->Finish(id, Taken({{"solo", 100, 1}, {"hundred", 40, 2}, {"solo", 300, 3}}), kNow);
    const auto view = store_->Submission(id, kNow);
    ASSERT_TRUE(view->proof);
    // The proof keeps all three records, while the solo board takes only the better of its two,
    // 300 rather than 100.
    EXPECT_EQ(view->proof->records.size(), 3u);
    EXPECT_EQ(store_->Board("solo", Period::All, kNow)[0].score, 300);
    EXPECT_EQ(store_->Board("hundred", Period::All, kNow)[0].score, 40);
    // Two modes times two periods: solo and hundred, each over all time and in this week.
    EXPECT_EQ(view->places.size(), 4u);
}

TEST_P(StoreTest, SqlInTheTextIsKeptAsText) {
    const std::string name = "'); DROP TABLE entries; --";
    const std::string mode = "solo' OR '1'='1";
    const int64_t id = Entered("x'; DELETE FROM players; --", name, "solo", 10, kNow);
    EXPECT_EQ(store_->Submission(id, kNow)->name, name);
    // Put into the SQL as it stands, this mode would close the quote and match every row, listing
    // the entry made above. An empty board shows that it was compared as one odd name.
    EXPECT_TRUE(store_->Board(mode, Period::All, kNow).empty());
    EXPECT_EQ(store_->Board("solo", Period::All, kNow).at(0).name, name);
    // The same key is the same player, whatever name it sends last.
    const int64_t again = Entered("x'; DELETE FROM players; --", "Renamed", "solo", 20, kNow);
    // Players are told apart by their key alone, so the change of name makes no second player, and
    // the board shows the newer name.
    EXPECT_EQ(store_->Submission(again, kNow)->playerId, store_->Submission(id, kNow)->playerId);
    EXPECT_EQ(store_->Board("solo", Period::All, kNow).at(0).name, "Renamed");
    const int64_t player = store_->Submission(id, kNow)->playerId;
    EXPECT_EQ(store_->PlayerName(player), "Renamed");
    EXPECT_FALSE(store_->PlayerName(player + 1));
    // Both entries are the player's, newest first.
    const std::vector<BoardEntry> own = store_->PlayerEntries(player);
    // Both entries were made at kNow, so the later submission has to come first by its order and
    // not by its time.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].submissionId, again);
    EXPECT_EQ(own[1].score, 10);
    EXPECT_EQ(store_->Board("solo", Period::All, kNow).size(), 1u);
}

// The values are passed to TestDatabase as they are and also end the names of the tests, so they
// may hold only letters, digits and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(WeekStart, MondayMidnightUtc) {
    struct Case {
        UnixSeconds at, monday;
    };
    // The edges are the first second of a Monday, the second before it and the last second of its
    // week. Times before 1970 must round down, not towards zero: -1 is a Wednesday, and its Monday
    // lies at -259200.
    for (const Case& c : {
             Case{kNow, kMonday},
             Case{kMonday, kMonday},
             Case{kMonday - 1, kMonday - 7 * 86400},
             Case{kMonday + 7 * 86400 - 1, kMonday},
             // 1970-01-01 was a Thursday: its week began on Monday 1969-12-29.
             Case{0, -3 * 86400},
             Case{-1, -3 * 86400},
         })
        EXPECT_EQ(WeekStart(c.at), c.monday) << c.at;
}

// A brace left in the finished SQL would be a placeholder that MigrationSql did not fill for that
// dialect. The numbers must run 1, 2, 3 in the order of the list, as the tests above take the last
// one for the schema's version.
TEST(Migrations, NumberedFromOneWithoutGapsAndBothDialectsFilled) {
    int expected = 1;
    for (const Migration& m : Migrations()) {
        EXPECT_EQ(m.number, expected++);
        for (const SqlDialect d : {SqlDialect::Sqlite, SqlDialect::Postgres})
            EXPECT_EQ(MigrationSql(m, d).find('{'), std::string::npos) << m.number;
    }
}

}  // namespace
}  // namespace pekorin
