// Where a board keeps its submissions, players, entries and the queue of replays waiting to
// be checked: SQLite in the board's folder by default, PostgreSQL when several board
// processes share one database. Both run the same numbered migrations (board_schema.h) and
// answer the same questions the same way; a store is safe to call from many threads.
//
// Every call either does all of its work or none (one transaction), and a call that
// returns has committed: an accepted submission is on the disk before its answer is sent.
// Faults of the database (it went away, the disk is full) are thrown as StoreError; the
// server turns them into 503 answers and the workers retry.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/verify.h"

namespace pekorin {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Seconds since 1970-01-01 00:00 UTC.
using UnixSeconds = int64_t;

// The start of the week that holds `now`: the Monday before it (or that day), 00:00 UTC.
UnixSeconds WeekStart(UnixSeconds now);

enum class Period { All, Week };

struct NewSubmission {
    std::string bytes;    // the replay file as sent
    std::string sha256;   // of bytes, 64 hex digits: identical replays are one submission
    std::string name;     // already checked and normalised (player_name.h)
    std::string keyHash;  // of the player key (player_name.h); the key itself is never kept
    std::optional<Claim> claim;
    UnixSeconds receivedAt = 0;
};

struct SubmitOutcome {
    int64_t id = 0;
    // An identical replay was submitted before: id is that submission's, nothing was added.
    bool existing = false;
};

enum class SubmissionStatus { Pending, Accepted, Rejected };
std::string_view StatusName(SubmissionStatus status);  // "pending", "accepted", "rejected"

struct Place {
    std::string mode;  // the board: "solo", "hundred"
    Period period = Period::All;
    int place = 0;  // from 1
};

struct SubmissionView {
    int64_t id = 0;
    SubmissionStatus status = SubmissionStatus::Pending;
    std::optional<Refusal> refusal;  // when rejected
    std::string reason;              // when rejected
    std::optional<Proof> proof;      // when accepted
    int64_t playerId = 0;
    std::string name;
    UnixSeconds receivedAt = 0;
    // When its verdict was kept; 0 while pending.
    UnixSeconds finishedAt = 0;
    // The places its entries hold on the boards now (hidden entries hold none); only when
    // asked for.
    std::vector<Place> places;
};

struct BoardEntry {
    int place = 0;
    int64_t entryId = 0;
    int64_t submissionId = 0;
    int64_t playerId = 0;
    std::string name;
    int32_t score = 0;
    int64_t frame = 0;
    UnixSeconds receivedAt = 0;
    std::string gameVersion;
    int rulesVersion = 0;
    bool hidden = false;  // only in PlayerEntries and Entry
};

// A replay claimed by one worker for checking.
struct QueuedReplay {
    int64_t id = 0;
    std::string bytes;
    std::optional<Claim> claim;
    int attempts = 0;  // counting this one
};

struct ModerationRecord {
    int64_t id = 0;
    int64_t entryId = 0;
    std::string action;  // "hide", "restore"
    std::string who;     // as the administrator named themselves
    std::string why;
    UnixSeconds at = 0;
};

class BoardStore {
  public:
    virtual ~BoardStore() = default;

    // "sqlite" or "postgresql".
    virtual std::string_view Kind() const = 0;
    // The highest migration applied (board_schema.h).
    virtual int SchemaVersion() = 0;

    // Keeps the player (found by key hash, the name updated to the latest), the submission
    // and its place in the queue together; or finds the identical replay already kept.
    virtual SubmitOutcome Submit(const NewSubmission& submission) = 0;
    // Replays waiting or being checked.
    virtual int64_t QueueLength() = 0;
    // Takes the oldest replay no worker holds, or whose worker has held it for longer than
    // `lease` seconds (its process died); nothing when there is none. Several processes may
    // claim at once: each replay goes to one.
    virtual std::optional<QueuedReplay> ClaimNext(const std::string& worker, UnixSeconds now,
                                                  int64_t leaseSeconds) = 0;
    // Gives a claimed replay back untouched (the board is stopping).
    virtual void Unclaim(int64_t id) = 0;
    // The workers that hold replays now, as they named themselves to ClaimNext.
    virtual std::vector<std::string> ClaimHolders() = 0;
    // Gives back every replay `worker` holds: a board starting again frees what its own
    // earlier process held when it died, without waiting for the lease.
    virtual int64_t ReleaseClaimsOf(const std::string& worker) = 0;
    // Keeps the verdict, makes the entries of an accepted one (the best record of each mode)
    // and takes the replay off the queue, at once.
    virtual void Finish(int64_t id, const Verdict& verdict, UnixSeconds now) = 0;

    virtual std::optional<SubmissionView> Submission(int64_t id, UnixSeconds now,
                                                     bool withPlaces = true) = 0;
    virtual std::optional<std::string> ReplayBytes(int64_t id) = 0;
    // The top `limit` of a mode's board: one best entry per player, higher scores first and
    // equal scores in the order they were submitted; hidden entries are never listed.
    virtual std::vector<BoardEntry> Board(const std::string& mode, Period period, UnixSeconds now,
                                          int limit = 100) = 0;
    // A player's name as last sent; nothing for no such player.
    virtual std::optional<std::string> PlayerName(int64_t playerId) = 0;
    // Every entry of one player, hidden ones too (marked), newest first.
    virtual std::vector<BoardEntry> PlayerEntries(int64_t playerId) = 0;
    virtual std::optional<BoardEntry> Entry(int64_t entryId) = 0;

    // Hides or restores an entry and logs who did it; false when there is no such entry.
    virtual bool SetHidden(int64_t entryId, bool hidden, const std::string& who,
                           const std::string& why, UnixSeconds now) = 0;
    virtual std::vector<ModerationRecord> ModerationLog(int limit = 100) = 0;
};

// Opens (creating when needed) and migrates the store a --database value names:
// "postgresql://…" or "postgres://…" for PostgreSQL (a libpq URI), "sqlite:PATH" or empty for
// SQLite (empty: board.sqlite in `folder`). Throws StoreError saying why it cannot.
std::unique_ptr<BoardStore> OpenBoardStore(const std::string& database, const std::string& folder);

}  // namespace pekorin
