/*
 * Implements the board's store as one set of SQL statements that runs on SQLite and PostgreSQL,
 * with the few differences chosen by dialect_. OpenBoardStore reads the database value and builds
 * a SqlStore, whose constructor brings the schema up to date before any other call can arrive. The
 * public methods hand a lambda to Read or Write, which lease a connection from the pool, open a
 * transaction, run the lambda, commit and return its result. A submission travels through three of
 * them: Submit puts it on the queue, ClaimNext leases it to a worker, and Finish records the
 * verdict, adds the board entries and removes the queue row. Boards are not stored but worked out
 * from the entries table on each read.
 */
#include "board/board_store.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "board/sql_connection.h"
#include "runner/json_value.h"

namespace pekorin {

namespace {

constexpr UnixSeconds kDay = 24 * 60 * 60;
// A dropped connection (the server restarting) is tried again this many times, waiting a
// little longer each time: about 8 s in all, more than a PostgreSQL restart takes.
constexpr int kTries = 8;
// Connections one board process opens to PostgreSQL at most: its serving threads and
// workers share them, and several boards share the server's hundred.
constexpr size_t kMostPostgresConnections = 16;

// Column values arrive as text. NULL reads as 0, which is how a pending submission's finished_at
// turns into the 0 that SubmissionView promises.
int64_t ToInt(const std::optional<std::string>& text) {
    return text ? std::stoll(*text) : 0;
}

// Leases out connections: one per thread at a time, opened when none is free, dropped when
// it went bad. With a limit, a thread waits for a connection once that many are open: a
// PostgreSQL server serves a hundred connections by default, shared by every board.
class ConnectionPool {
  public:
    using Opener = std::function<std::unique_ptr<SqlConnection>()>;
    // A `most` of 0 means no limit: Take then never waits and opens a connection whenever none is
    // free.
    ConnectionPool(Opener open, size_t most) : open_(std::move(open)), most_(most) {}

    // Holds a connection for one scope and hands it back in the destructor, on a normal exit and
    // on an exception alike. It keeps a reference to the pool, so the pool must outlive it.
    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> c)
            : pool_(pool), c_(std::move(c)) {}
        ~Lease() { pool_.Give(std::move(c_)); }
        // Two leases on one connection would give it back twice. Deleting the copy also leaves no
        // move, yet Take can return a Lease by value because C++17 builds it in place at the
        // caller.
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqlConnection& operator*() { return *c_; }
        SqlConnection* operator->() { return c_.get(); }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<SqlConnection> c_;
    };

    Lease Take() {
        {
            std::unique_lock lock(mutex_);
            // Returns at once when a connection is free or may still be opened. With a limit of 16
            // and 16 leased out, the seventeenth thread sleeps here until Give wakes it.
            freed_.wait(lock,
                        [this] { return !free_.empty() || most_ == 0 || open_count_ < most_; });
            if (!free_.empty()) {
                std::unique_ptr<SqlConnection> c = std::move(free_.back());
                free_.pop_back();
                return Lease(*this, std::move(c));
            }
            // The place is counted before the connection exists and while the lock is still held,
            // so threads opening at the same moment cannot pass the limit together.
            ++open_count_;
        }
        // Opening can be slow, so it happens outside the lock and other threads can still take and
        // return connections. If it throws, Give(nullptr) takes back the place counted above;
        // without that, failed attempts would use up the limit for good.
        try {
            return Lease(*this, open_());
        } catch (...) {
            Give(nullptr);
            throw;
        }
    }

  private:
    // Takes back a leased connection, or just its place when `c` is null. A healthy one becomes
    // free and stays counted; a null or broken one lowers the count, so a later Take may open a
    // replacement.
    void Give(std::unique_ptr<SqlConnection> c) {
        {
            const std::lock_guard lock(mutex_);
            if (c && c->Healthy())
                free_.push_back(std::move(c));
            else
                --open_count_;
        }
        // Either outcome makes room for exactly one thread, so waking one is enough. It comes
        // after the lock is released, so the woken thread need not wait for it.
        freed_.notify_one();
    }

    Opener open_;
    size_t most_;
    std::mutex mutex_;
    std::condition_variable freed_;
    size_t open_count_ = 0;  // leased or free
    std::vector<std::unique_ptr<SqlConnection>> free_;
};

// The proof column holds the proof object alone, while ParseVerdictJson reads a whole verdict. The
// text is therefore wrapped in a placeholder verdict, from which the proof is taken and the rest
// dropped.
Proof ProofFromJson(const std::string& json) {
    // The store wrote it from a Verdict; a line that no longer reads is a proof of nothing.
    Result<Verdict> verdict = ParseVerdictJson(
        "{\"verdict\":\"refused\",\"refusal\":\"check_failed\",\"proof\":" + json + "}");
    return verdict ? verdict->proof : Proof{};
}

// Lambdas given to Read and Write may run more than once, so they build their results afresh
// inside and change nothing outside the database. They must not call another public method of the
// store: a write within a write would lock writeTurn_ twice on one thread, and helpers such as
// BoardOn take the open connection instead.
class SqlStore : public BoardStore {
  public:
    // Migrate runs in the body, when the pool and writeTurn_ are already constructed. A database
    // that stays out of reach makes the constructor throw, so no store exists with an unfinished
    // schema.
    SqlStore(SqlDialect dialect, ConnectionPool::Opener open, size_t mostConnections)
        : dialect_(dialect), pool_(std::move(open), mostConnections) {
        Migrate();
    }

    std::string_view Kind() const override {
        return dialect_ == SqlDialect::Sqlite ? "sqlite" : "postgresql";
    }

    int SchemaVersion() override {
        return Read([](SqlConnection& c) {
            return static_cast<int>(
                ToInt(c.Query("SELECT COALESCE(MAX(number), 0) FROM schema_migrations")[0][0]));
        });
    }

    // The hash is looked up first, so sending a known replay again normally ends here without
    // touching the player's row.
    SubmitOutcome Submit(const NewSubmission& s) override {
        return Write([&](SqlConnection& c) {
            const auto same = c.Query("SELECT id FROM submissions WHERE sha256 = $1", {s.sha256});
            if (!same.empty()) return SubmitOutcome{ToInt(same[0][0]), true};
            // DO UPDATE rather than DO NOTHING, because RETURNING gives no row for a conflict that
            // was skipped, and the id is needed for known players too. first_seen is not in the
            // update and keeps its first value.
            const int64_t player = ToInt(
                c.Query("INSERT INTO players (key_hash, name, first_seen) VALUES ($1, $2, $3) "
                        "ON CONFLICT (key_hash) DO UPDATE SET name = excluded.name RETURNING id",
                        {s.keyHash, s.name, s.receivedAt})[0][0]);
            // Without a claim both columns are NULL; ClaimNext tests claim_mode to tell that from
            // a claimed score of 0.
            const SqlValue claimMode = s.claim ? SqlValue(s.claim->mode) : SqlValue();
            const SqlValue claimScore = s.claim ? SqlValue(int64_t{s.claim->score}) : SqlValue();
            // Another process may have kept the same bytes since the look above.
            const auto added = c.Query(
                "INSERT INTO submissions (sha256, player_id, received_at, claim_mode, "
                "claim_score) VALUES ($1, $2, $3, $4, $5) ON CONFLICT (sha256) DO NOTHING "
                "RETURNING id",
                {s.sha256, player, s.receivedAt, claimMode, claimScore});
            // No returned row means the hash was already taken. The id of the submission that
            // holds it is answered, and neither the replay nor the queue gets a second row.
            if (added.empty())
                return SubmitOutcome{ToInt(c.Query("SELECT id FROM submissions WHERE sha256 = $1",
                                                   {s.sha256})[0][0]),
                                     true};
            const int64_t id = ToInt(added[0][0]);
            c.Query("INSERT INTO replays (submission_id, bytes) VALUES ($1, $2)",
                    {id, SqlBytes{s.bytes}});
            // The queue row commits together with the submission and its bytes, so a worker that
            // can see it can also join to both.
            c.Query("INSERT INTO queue (submission_id) VALUES ($1)", {id});
            return SubmitOutcome{id, false};
        });
    }

    std::optional<int64_t> SubmissionWithBytes(const std::string& sha256) override {
        return Read([&](SqlConnection& c) -> std::optional<int64_t> {
            const auto rows = c.Query("SELECT id FROM submissions WHERE sha256 = $1", {sha256});
            if (rows.empty()) return std::nullopt;
            return ToInt(rows[0][0]);
        });
    }

    int64_t QueueLength() override {
        return Read(
            [](SqlConnection& c) { return ToInt(c.Query("SELECT COUNT(*) FROM queue")[0][0]); });
    }

    // Picks the lowest submission id that is unclaimed or whose claim has lapsed, and marks it in
    // the same statement. With now = 10000 and a lease of 600, a claim made at 9399 is taken over
    // and one made at 9400 is not. attempts grows with every claim, so the caller can notice a
    // replay that keeps coming back.
    std::optional<QueuedReplay> ClaimNext(const std::string& worker, UnixSeconds now,
                                          int64_t leaseSeconds) override {
        return Write([&](SqlConnection& c) -> std::optional<QueuedReplay> {
            // SQLite has one writer at a time (BEGIN IMMEDIATE): the plain select is enough.
            const std::string lock =
                dialect_ == SqlDialect::Postgres ? " FOR UPDATE SKIP LOCKED" : "";
            // On PostgreSQL two processes may run this subselect at once. SKIP LOCKED makes the
            // second pass over the row the first has locked and take the next one, instead of
            // waiting for it.
            const auto claimed = c.Query(
                "UPDATE queue SET claimed_by = $1, claimed_at = $2, attempts = attempts + 1 "
                "WHERE submission_id = (SELECT submission_id FROM queue WHERE claimed_at IS NULL "
                "OR claimed_at < $3 ORDER BY submission_id LIMIT 1" +
                    lock + ") RETURNING submission_id, attempts",
                {worker, now, now - leaseSeconds});
            if (claimed.empty()) return std::nullopt;
            QueuedReplay q;
            q.id = ToInt(claimed[0][0]);
            q.attempts = static_cast<int>(ToInt(claimed[0][1]));
            const auto row = c.Query(
                "SELECT r.bytes, s.claim_mode, s.claim_score FROM submissions s "
                "JOIN replays r ON r.submission_id = s.id WHERE s.id = $1",
                {q.id});
            if (row.empty()) return std::nullopt;
            q.bytes = row[0][0].value_or("");
            if (row[0][1]) q.claim = Claim{*row[0][1], static_cast<int32_t>(ToInt(row[0][2]))};
            return q;
        });
    }

    // Undoes the increment made by ClaimNext, so a stop does not count as an attempt: a replay
    // claimed for the second time goes from 2 back to 1. The test on attempts keeps the count from
    // falling below 0.
    void Unclaim(int64_t id) override {
        Write([&](SqlConnection& c) {
            c.Query(
                "UPDATE queue SET claimed_by = NULL, claimed_at = NULL, "
                "attempts = attempts - 1 WHERE submission_id = $1 AND attempts > 0",
                {id});
            // Transaction keeps the lambda's result in a variable, which cannot be void, so work
            // with nothing to report returns 0.
            return 0;
        });
    }

    // Workers whose lease has run out are listed as well, as long as nobody has taken over their
    // claim. The NOT NULL filter is what allows the unchecked dereference of the column.
    std::vector<std::string> ClaimHolders() override {
        return Read([](SqlConnection& c) {
            std::vector<std::string> holders;
            for (const SqlRow& r :
                 c.Query("SELECT DISTINCT claimed_by FROM queue WHERE claimed_by IS "
                         "NOT NULL ORDER BY claimed_by"))
                holders.push_back(*r[0]);
            return holders;
        });
    }

    // Unlike Unclaim it leaves attempts as it was, so a check cut short by a dying process still
    // counts. The result is the number of replays freed, taken from the rows RETURNING gives.
    int64_t ReleaseClaimsOf(const std::string& worker) override {
        return Write([&](SqlConnection& c) {
            return static_cast<int64_t>(
                c.Query(
                     "UPDATE queue SET claimed_by = NULL, claimed_at = NULL WHERE claimed_by = $1 "
                     "RETURNING submission_id",
                     {worker})
                    .size());
        });
    }

    // The status change, the entries and the removal from the queue commit together, so a crash in
    // between leaves the replay queued for another try.
    void Finish(int64_t id, const Verdict& verdict, UnixSeconds now) override {
        Write([&](SqlConnection& c) {
            const SqlValue refusal =
                verdict.refusal ? SqlValue(std::string(RefusalCode(*verdict.refusal))) : SqlValue();
            // The proof is stored for accepted replays alone, while the game and rules versions
            // below are stored for rejected ones too when the verdict knows them. An empty version
            // or a 0 becomes NULL.
            const SqlValue proof =
                verdict.Accepted() ? SqlValue(ProofJsonObject(verdict.proof)) : SqlValue();
            const SqlValue game = verdict.proof.gameVersion.empty()
                                      ? SqlValue()
                                      : SqlValue(verdict.proof.gameVersion);
            const SqlValue rules = verdict.proof.rulesVersion
                                       ? SqlValue(int64_t{verdict.proof.rulesVersion})
                                       : SqlValue();
            // Only once: a worker whose lease ran out may finish after another did.
            const auto finished = c.Query(
                "UPDATE submissions SET status = $2, refusal = $3, reason = $4, proof = $5, "
                "game_version = $6, rules_version = $7, finished_at = $8 "
                "WHERE id = $1 AND status = 'pending' RETURNING player_id, received_at",
                {id, std::string(verdict.Accepted() ? "accepted" : "rejected"), refusal,
                 verdict.reason, proof, game, rules, now});
            // `finished` is empty when the submission was no longer pending, and then no entries
            // are added, so a late second verdict cannot list a run twice. The entries take
            // received_at from the submission rather than `now`: a replay sent on Sunday at 23:59
            // and checked on Monday belongs to the week that ended.
            if (!finished.empty() && verdict.Accepted())
                for (const ProvenRecord& r : BestRecords(verdict.proof))
                    c.Query(
                        "INSERT INTO entries (submission_id, player_id, mode, score, frame, "
                        "received_at) VALUES ($1, $2, $3, $4, $5, $6)",
                        {id, ToInt(finished[0][0]), r.mode, int64_t{r.score}, r.frame,
                         ToInt(finished[0][1])});
            // Runs even when the verdict came too late to be kept, since a finished submission has
            // no business in the queue. Deleting a row that is already gone does nothing.
            c.Query("DELETE FROM queue WHERE submission_id = $1", {id});
            return 0;
        });
    }

    // The submission and its places are read in one transaction. Asking for places costs two board
    // queries for each mode with a visible entry, so callers that don't need them should pass
    // false.
    std::optional<SubmissionView> Submission(int64_t id, UnixSeconds now,
                                             bool withPlaces) override {
        return Read([&](SqlConnection& c) -> std::optional<SubmissionView> {
            const auto rows = c.Query(
                "SELECT s.status, s.refusal, s.reason, s.proof, s.player_id, p.name, "
                "s.received_at, "
                "s.finished_at "
                "FROM submissions s JOIN players p ON p.id = s.player_id WHERE s.id = $1",
                {id});
            if (rows.empty()) return std::nullopt;
            const SqlRow& r = rows[0];
            SubmissionView v;
            v.id = id;
            // A status text other than the two named here reads as Pending.
            v.status = *r[0] == "accepted"   ? SubmissionStatus::Accepted
                       : *r[0] == "rejected" ? SubmissionStatus::Rejected
                                             : SubmissionStatus::Pending;
            if (r[1]) v.refusal = RefusalFromCode(*r[1]);
            v.reason = r[2].value_or("");
            if (r[3]) v.proof = ProofFromJson(*r[3]);
            v.playerId = ToInt(r[4]);
            v.name = r[5].value_or("");
            v.receivedAt = ToInt(r[6]);
            v.finishedAt = ToInt(r[7]);
            if (withPlaces && v.status == SubmissionStatus::Accepted) {
                const auto modes = c.Query(
                    "SELECT mode FROM entries WHERE submission_id = $1 AND hidden = 0 ORDER BY "
                    "mode",
                    {id});
                // Builds both boards of each mode and looks for this submission on them. An entry
                // gets no place when the same player has a better one, when it lies beyond the
                // first kBoardSize, or, on the weekly board, when it was received before this
                // week. A submission with entries in two modes can thus hold from zero to four
                // places.
                for (const SqlRow& m : modes)
                    for (const Period period : {Period::All, Period::Week})
                        for (const BoardEntry& e : BoardOn(c, *m[0], period, now, kBoardSize))
                            if (e.submissionId == id) v.places.push_back({*m[0], period, e.place});
            }
            return v;
        });
    }

    // Gives the bytes whatever the submission's status is; a caller that offers accepted replays
    // alone has to check the status itself.
    std::optional<std::string> ReplayBytes(int64_t id) override {
        return Read([&](SqlConnection& c) -> std::optional<std::string> {
            const auto rows = c.Query("SELECT bytes FROM replays WHERE submission_id = $1", {id});
            if (rows.empty()) return std::nullopt;
            return rows[0][0];
        });
    }

    std::vector<BoardEntry> Board(const std::string& mode, Period period, UnixSeconds now,
                                  int limit) override {
        return Read([&](SqlConnection& c) { return BoardOn(c, mode, period, now, limit); });
    }

    std::optional<std::string> PlayerName(int64_t playerId) override {
        return Read([&](SqlConnection& c) -> std::optional<std::string> {
            const auto rows = c.Query("SELECT name FROM players WHERE id = $1", {playerId});
            if (rows.empty()) return std::nullopt;
            return rows[0][0];
        });
    }

    // `place` stays 0 in these entries, because a place exists only relative to a board.
    // Submission ids stand in for time in the order, and the mode settles the order within one
    // submission.
    std::vector<BoardEntry> PlayerEntries(int64_t playerId) override {
        return Read([&](SqlConnection& c) {
            return Entries(c, "WHERE e.player_id = $1 ORDER BY e.submission_id DESC, e.mode",
                           {playerId});
        });
    }

    std::optional<BoardEntry> Entry(int64_t entryId) override {
        return Read([&](SqlConnection& c) -> std::optional<BoardEntry> {
            auto rows = Entries(c, "WHERE e.id = $1", {entryId});
            if (rows.empty()) return std::nullopt;
            return rows[0];
        });
    }

    // RETURNING shows whether the entry exists; when it doesn't, nothing is logged. Setting the
    // state an entry already has still counts as success and adds a log line. The flag and its log
    // line commit together.
    bool SetHidden(int64_t entryId, bool hidden, const std::string& who, const std::string& why,
                   UnixSeconds now) override {
        return Write([&](SqlConnection& c) {
            if (c.Query("UPDATE entries SET hidden = $2 WHERE id = $1 RETURNING id",
                        {entryId, int64_t{hidden ? 1 : 0}})
                    .empty())
                return false;
            c.Query(
                "INSERT INTO moderation_log (entry_id, action, who, why, at) "
                "VALUES ($1, $2, $3, $4, $5)",
                {entryId, std::string(hidden ? "hide" : "restore"), who, why, now});
            return true;
        });
    }

    std::vector<ModerationRecord> ModerationLog(int limit) override {
        return Read([&](SqlConnection& c) {
            std::vector<ModerationRecord> log;
            for (const SqlRow& r :
                 c.Query("SELECT id, entry_id, action, who, why, at FROM moderation_log "
                         "ORDER BY id DESC LIMIT $1",
                         {int64_t{limit}}))
                log.push_back({ToInt(r[0]), ToInt(r[1]), *r[2], *r[3], *r[4], ToInt(r[5])});
            return log;
        });
    }

  private:
    // How deep Submission looks for places; equal to the default limit of Board, so a place it
    // reports is one that a default board shows.
    static constexpr int kBoardSize = 100;

    // `where` is pasted into the statement and may carry an ORDER BY too. It must be fixed text
    // from this class, with outside values passed in `params` and numbered from $1.
    std::vector<BoardEntry> Entries(SqlConnection& c, const std::string& where,
                                    const std::vector<SqlValue>& params) {
        std::vector<BoardEntry> out;
        for (const SqlRow& r :
             c.Query("SELECT e.id, e.submission_id, e.player_id, p.name, e.score, e.frame, "
                     "e.received_at, s.game_version, s.rules_version, e.hidden FROM entries e "
                     "JOIN players p ON p.id = e.player_id JOIN submissions s ON s.id = "
                     "e.submission_id " +
                         where,
                     params)) {
            BoardEntry e;
            e.entryId = ToInt(r[0]);
            e.submissionId = ToInt(r[1]);
            e.playerId = ToInt(r[2]);
            e.name = r[3].value_or("");
            e.score = static_cast<int32_t>(ToInt(r[4]));
            e.frame = ToInt(r[5]);
            e.receivedAt = ToInt(r[6]);
            e.gameVersion = r[7].value_or("");
            e.rulesVersion = static_cast<int>(ToInt(r[8]));
            e.hidden = ToInt(r[9]) != 0;
            out.push_back(std::move(e));
        }
        return out;
    }

    // Works on the caller's connection, so Submission can use it inside its own transaction
    // without leasing a second one. If one player has 500 from submission 3 and 500 from
    // submission 7, and another has 450 from submission 5, the board is submission 3 and then 5.
    std::vector<BoardEntry> BoardOn(SqlConnection& c, const std::string& mode, Period period,
                                    UnixSeconds now, int limit) {
        // The all-time board uses the lowest possible time as its bound, so one statement serves
        // both periods. The weekly bound is inclusive: an entry received at Monday 00:00:00 counts
        // for the new week.
        const UnixSeconds since = period == Period::All ? INT64_MIN : WeekStart(now);
        // Each player's best first (of equal scores their earliest), then the board in the
        // same order; the submission's number is the order of entry.
        std::vector<BoardEntry> board;
        for (const SqlRow& r : c.Query(
                 "SELECT e.id, e.submission_id, e.player_id, p.name, e.score, e.frame, "
                 "e.received_at, s.game_version, s.rules_version FROM (SELECT id, submission_id, "
                 "player_id, score, frame, received_at, ROW_NUMBER() OVER (PARTITION BY player_id "
                 "ORDER BY score DESC, submission_id) AS best FROM entries WHERE mode = $1 AND "
                 "hidden = 0 AND received_at >= $2) e JOIN players p ON p.id = e.player_id "
                 "JOIN submissions s ON s.id = e.submission_id WHERE e.best = 1 "
                 "ORDER BY e.score DESC, e.submission_id LIMIT $3",
                 {mode, since, int64_t{limit}})) {
            BoardEntry e;
            // The place is the row's position, so equal scores do not share one: 900, 900, 800
            // become places 1, 2 and 3.
            e.place = static_cast<int>(board.size()) + 1;
            e.entryId = ToInt(r[0]);
            e.submissionId = ToInt(r[1]);
            e.playerId = ToInt(r[2]);
            e.name = r[3].value_or("");
            e.score = static_cast<int32_t>(ToInt(r[4]));
            e.frame = ToInt(r[5]);
            e.receivedAt = ToInt(r[6]);
            e.gameVersion = r[7].value_or("");
            e.rulesVersion = static_cast<int>(ToInt(r[8]));
            board.push_back(std::move(e));
        }
        return board;
    }

    // Applies the missing migrations in one write transaction and records each beside its own
    // changes, so schema_migrations agrees with the schema after a failure as well.
    void Migrate() {
        Write([&](SqlConnection& c) {
            // Two board processes starting together on one PostgreSQL: one migrates, the
            // other waits and then finds the work done.
            if (dialect_ == SqlDialect::Postgres) c.Query("SELECT pg_advisory_xact_lock(7013401)");
            // Comes after the lock, so that two processes don't create the table at once. On a new
            // database it is what lets the next query run and answer 0.
            c.Script(
                "CREATE TABLE IF NOT EXISTS schema_migrations (number INTEGER PRIMARY KEY, "
                "what TEXT NOT NULL, applied_at BIGINT NOT NULL)");
            // Read while the lock is held: a process that waited sees the rows the other one
            // committed and skips those migrations. PostgreSQL frees this kind of lock when the
            // transaction ends.
            const int64_t have =
                ToInt(c.Query("SELECT COALESCE(MAX(number), 0) FROM schema_migrations")[0][0]);
            const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
            for (const Migration& m : Migrations()) {
                // With 2 applied and 4 known, migrations 3 and 4 run.
                if (m.number <= have) continue;
                c.Script(MigrationSql(m, dialect_));
                c.Query(
                    "INSERT INTO schema_migrations (number, what, applied_at) VALUES ($1, $2, $3)",
                    {int64_t{m.number}, std::string(m.what), now});
            }
            return 0;
        });
    }

    // Runs `work` between begin and commit and returns its result once the commit has succeeded. A
    // StoreError from opening, from the work or from the commit leads to another try with a new
    // lease; the one at attempt kTries goes to the caller.
    template <typename Work>
    auto Transaction(bool write, Work work) -> decltype(work(std::declval<SqlConnection&>())) {
        for (int attempt = 1;; ++attempt) {
            bool lost = false;
            try {
                // Declared before `turn`, so it is destroyed after it: the writers' turn passes on
                // before the connection goes back. A connection that broke is dropped by the pool
                // here, and the next attempt gets another.
                ConnectionPool::Lease c = pool_.Take();
                // SQLite lets one writer in at a time and makes the others sleep and try
                // again, in ever longer naps: this process's writers rather wait their turn
                // here, where the one before wakes the next.
                std::unique_lock<std::mutex> turn(writeTurn_, std::defer_lock);
                if (write && dialect_ == SqlDialect::Sqlite) turn.lock();
                try {
                    if (write)
                        c->BeginWrite();
                    else
                        c->BeginRead();
                    auto result = work(*c);
                    // Inside the try, so a failed commit is handled like a failed statement, and a
                    // caller never receives the result of work that was not committed.
                    c->Commit();
                    return result;
                } catch (const StoreError&) {
                    lost = !c->Healthy();
                    c->Rollback();
                    if (!lost || attempt >= kTries) throw;
                }
            } catch (const StoreError&) {
                // Opening a connection failed, or the one we had broke: the server may be
                // restarting. Everything here may run twice: Submit finds its own bytes,
                // Finish finishes only a pending submission.
                if (attempt >= kTries) throw;
                lost = true;
            }
            // The lease and the writers' turn have both ended by now, so a sleeping thread holds
            // up nobody. The naps are 300 ms, 600 ms and so on up to 2100 ms after the seventh
            // attempt, 8.4 s together.
            if (lost) std::this_thread::sleep_for(std::chrono::milliseconds(300 * attempt));
        }
    }
    template <typename Work>
    auto Write(Work work) -> decltype(work(std::declval<SqlConnection&>())) {
        return Transaction(true, work);
    }
    // Takes no turn, so on SQLite reads don't line up behind this process's writers.
    template <typename Work>
    auto Read(Work work) -> decltype(work(std::declval<SqlConnection&>())) {
        return Transaction(false, work);
    }

    SqlDialect dialect_;
    ConnectionPool pool_;
    // Locked for SQLite writes alone, from before BeginWrite until the commit or rollback is over.
    std::mutex writeTurn_;
};

}  // namespace

// Division rounds toward zero, so negative times are shifted first to round down: -1 gives day -1,
// not day 0.
UnixSeconds WeekStart(UnixSeconds now) {
    // 1970-01-01 was a Thursday: day 4 counting from Monday 0 … the days since the Monday.
    const UnixSeconds day = (now >= 0 ? now / kDay : (now - kDay + 1) / kDay);
    // For now = 0 the day is 0, three days after a Monday, and the result is -259200, Monday
    // 1969-12-29. Day 4 gives 0 and is its own week's start. The added 7 keeps the remainder from
    // going negative before 1970.
    const UnixSeconds sinceMonday = ((day + 3) % 7 + 7) % 7;
    return (day - sinceMonday) * kDay;
}

// Finish and Submission write and compare the stored status with literals of their own, so
// changing a word here does not change what the database holds.
std::string_view StatusName(SubmissionStatus status) {
    switch (status) {
        case SubmissionStatus::Pending:
            return "pending";
        case SubmissionStatus::Accepted:
            return "accepted";
        case SubmissionStatus::Rejected:
            return "rejected";
    }
    return "pending";
}

// rfind with position 0 can match at the start alone, which makes it a prefix test. The openers
// capture their strings by value because the pool calls them long after this function has
// returned.
std::unique_ptr<BoardStore> OpenBoardStore(const std::string& database, const std::string& folder) {
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return std::make_unique<SqlStore>(
            SqlDialect::Postgres, [database] { return OpenPostgres(database); },
            kMostPostgresConnections);
    std::string path;
    if (database.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // A folder that already exists is not an error here, so later starts pass through.
        if (error)
            throw StoreError("cannot make the board's folder " + folder + ": " + error.message());
        path = (std::filesystem::path(folder) / "board.sqlite").string();
    } else if (database.rfind("sqlite:", 0) == 0) {
        // 7 is the length of "sqlite:", so "sqlite:data/b.sqlite" opens data/b.sqlite. `folder` is
        // neither used nor created in this case.
        path = database.substr(7);
    } else {
        throw StoreError("--database takes postgresql://… or sqlite:PATH, not " + database);
    }
    return std::make_unique<SqlStore>(
        SqlDialect::Sqlite, [path] { return OpenSqlite(path); }, 0);
}

}  // namespace pekorin
