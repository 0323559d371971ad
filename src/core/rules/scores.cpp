#include "rules/scores.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "store/table_entries.h"
#include "world/score_limits.h"
#include "world/score_tables.h"

namespace pekorin {

namespace {

// Every cleared match's score, once, whether or not a table has room for it.
void NoteScore(const GameState& s, FrameOutput& log, std::string_view table, int32_t score) {
    if (s.CountPending) log.scored.push_back({std::string(table), score, 0});
}

// The lifetime count is added once per match; a sum past the top of the range stays
// at the top instead of turning negative.
bool AddToLifetime(GameState& s, int32_t score) {
    const bool pending = s.CountPending;
    s.CountPending = false;
    if (!pending || score == 0) return false;
    const int64_t sum = static_cast<int64_t>(s.LifetimeCount) + score;
    constexpr int64_t top = std::numeric_limits<int32_t>::max();
    constexpr int64_t bottom = std::numeric_limits<int32_t>::min();
    s.LifetimeCount = static_cast<int32_t>(sum > top ? top : (sum < bottom ? bottom : sum));
    return true;
}

bool Cleared(const GameState& s) {
    return s.Caught == s.CritterCount();
}

// A cleared match into its mode's table: its score, noted and counted once, and entered
// where the table has room for it.
bool EnterTable(GameState& s, const ScoreTableRow& row, FrameOutput& log) {
    TScoreTable& table = s.Table(row.table);
    if (!table.EntryPending || !Cleared(s)) return false;
    const int32_t score = row.score({s.Caught, s.TimeLimit - s.Elapsed});
    table.Score = std::to_string(score);
    NoteScore(s, log, row.name, score);
    bool changed = AddToLifetime(s, score);
    if (const std::optional<size_t> place = InsertInTable(table.Entries, score)) {
        table.RecordMade = true;
        table.EntryPending = false;
        int& shownPlace = s.shown.Table(row.table).place;
        shownPlace = static_cast<int>(*place) + 1;
        log.entered.push_back({std::string(row.name), score, shownPlace});
        changed = true;
    }
    return changed;
}

}  // namespace

void EnterScores(GameState& s, Services& io) {
    const std::optional<ScoreTable> table = s.Rules().table;
    // Saved at once, so that a crash later cannot lose a record or the lifetime count.
    if (table && EnterTable(s, RowOf(*table), io.out)) io.out.scoresChanged = true;
}

std::optional<int> PlaceFor(const GameState& s, ScoreTable table, int32_t score) {
    const std::optional<size_t> k = PlaceInTable(s.Table(table).Entries, score);
    if (!k) return std::nullopt;
    return static_cast<int>(*k) + 1;
}

}  // namespace pekorin
