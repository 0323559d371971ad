#include "board/board_schema.h"

#include <array>

namespace pekorin {

namespace {

// Times are seconds since 1970 UTC in BIGINT: the same in both, no time zone to misread.
// received_at is copied into entries so that a board reads one table's index.
constexpr std::array kMigrations = {
    Migration{1, "players, submissions, the queue, entries and the moderation log", R"sql(
CREATE TABLE players (
    id {ID},
    key_hash TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    first_seen BIGINT NOT NULL
);
CREATE TABLE submissions (
    id {ID},
    sha256 TEXT NOT NULL UNIQUE,
    player_id BIGINT NOT NULL REFERENCES players (id),
    received_at BIGINT NOT NULL,
    bytes {BLOB} NOT NULL,
    claim_mode TEXT,
    claim_score INTEGER,
    status TEXT NOT NULL DEFAULT 'pending',
    refusal TEXT,
    reason TEXT,
    proof TEXT,
    game_version TEXT,
    rules_version INTEGER,
    finished_at BIGINT
);
CREATE INDEX submissions_player ON submissions (player_id);
CREATE TABLE queue (
    submission_id BIGINT PRIMARY KEY REFERENCES submissions (id),
    claimed_by TEXT,
    claimed_at BIGINT,
    attempts INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE entries (
    id {ID},
    submission_id BIGINT NOT NULL REFERENCES submissions (id),
    player_id BIGINT NOT NULL REFERENCES players (id),
    mode TEXT NOT NULL,
    score INTEGER NOT NULL,
    frame BIGINT NOT NULL,
    received_at BIGINT NOT NULL,
    hidden INTEGER NOT NULL DEFAULT 0,
    UNIQUE (submission_id, mode)
);
CREATE INDEX entries_board ON entries (mode, hidden, received_at);
CREATE INDEX entries_player ON entries (player_id);
CREATE TABLE moderation_log (
    id {ID},
    entry_id BIGINT NOT NULL REFERENCES entries (id),
    action TEXT NOT NULL,
    who TEXT NOT NULL,
    why TEXT NOT NULL,
    at BIGINT NOT NULL
);
)sql"},
    // A row's columns after its replay's bytes are read through the bytes' overflow pages in
    // SQLite: the bytes move to a table of their own, so that a submission's status is one
    // page away.
    Migration{2, "replays in a table of their own", R"sql(
CREATE TABLE replays (
    submission_id BIGINT PRIMARY KEY REFERENCES submissions (id),
    bytes {BLOB} NOT NULL
);
INSERT INTO replays (submission_id, bytes) SELECT id, bytes FROM submissions;
ALTER TABLE submissions DROP COLUMN bytes;
)sql"},
};

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

}  // namespace

std::span<const Migration> Migrations() {
    return kMigrations;
}

std::string MigrationSql(const Migration& migration, SqlDialect dialect) {
    std::string sql(migration.sql);
    const bool lite = dialect == SqlDialect::Sqlite;
    ReplaceAll(sql, "{ID}", lite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY");
    ReplaceAll(sql, "{BLOB}", lite ? "BLOB" : "BYTEA");
    return sql;
}

}  // namespace pekorin
