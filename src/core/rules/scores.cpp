#include "rules/scores.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "store/table_entries.h"
#include "world/score_limits.h"

namespace pekorin {

namespace {

// Every cleared match's score, once, whether or not a table has room for it.
void NoteScore(const GameState& s, FrameOutput& log, const char* table, int32_t score) {
    if (s.CountPending) log.scored.push_back({table, score, 0});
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

bool EnterHundred(GameState& s, FrameOutput& log) {
    if (!s.HundredEntryPending || !Cleared(s) || s.Rules().table != ScoreTable::Hundred)
        return false;
    const int32_t score = HundredScore(s.TimeLimit - s.Elapsed);
    s.HundredScore = std::to_string(score);
    NoteScore(s, log, "hundred", score);
    bool changed = AddToLifetime(s, score);
    if (const std::optional<size_t> place = InsertInTable(s.HundredTable, score)) {
        s.HundredRecordMade = true;
        s.HundredEntryPending = false;
        s.shown.hundredPlace = static_cast<int>(*place) + 1;
        log.entered.push_back({"hundred", score, s.shown.hundredPlace});
        changed = true;
    }
    return changed;
}

bool EnterSolo(GameState& s, FrameOutput& log) {
    if (!s.SoloEntryPending || !Cleared(s) || s.Rules().table != ScoreTable::Solo) return false;
    const int32_t score = SoloScore(s.Caught, s.TimeLimit - s.Elapsed);
    s.SoloScore = std::to_string(score);
    NoteScore(s, log, "solo", score);
    bool changed = AddToLifetime(s, score);
    if (const std::optional<size_t> place = InsertInTable(s.SoloTable, score)) {
        s.SoloRecordMade = true;
        s.SoloEntryPending = false;
        s.shown.soloPlace = static_cast<int>(*place) + 1;
        log.entered.push_back({"solo", score, s.shown.soloPlace});
        changed = true;
    }
    return changed;
}

}  // namespace

void EnterScores(GameState& s, Services& io) {
    const bool hundredChanged = EnterHundred(s, io.out);
    const bool soloChanged = EnterSolo(s, io.out);
    // Saved at once, so that a crash later cannot lose a record or the lifetime count.
    if (hundredChanged || soloChanged) io.out.scoresChanged = true;
}

std::optional<int> PlaceFor(const GameState& s, const std::string& table, int32_t score) {
    const std::optional<size_t> k =
        table == "hundred" ? PlaceInTable(s.HundredTable, score) : PlaceInTable(s.SoloTable, score);
    if (!k) return std::nullopt;
    return static_cast<int>(*k) + 1;
}

}  // namespace pekorin
