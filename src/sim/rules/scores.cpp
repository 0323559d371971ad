#include "rules/scores.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "game/form.h"

namespace pekorin {

namespace {

// A table entry as a number; a damaged entry (not a decimal integer, or out of range)
// has none and ranks below every score, so the next score that reaches it takes its place.
std::optional<int32_t> EntryValue(const std::string& text) {
    return ParseInt<int32_t>(text);
}

bool Below(const std::string& entry, int32_t score) {
    const std::optional<int32_t> value = EntryValue(entry);
    return !value || *value < score;
}

// Puts the score below every entry that is not less than it; returns the place taken
// (0-based), or nothing when the table has no place for it. A damaged entry is
// overwritten where it stands, so that no good score below it is pushed out for it.
template <size_t N>
std::optional<size_t> Insert(std::array<std::string, N>& table, int32_t score) {
    for (size_t k = 0; k < N; ++k) {
        if (!Below(table[k], score)) continue;
        if (EntryValue(table[k]))
            for (size_t m = N - 1; m > k; --m) table[m] = table[m - 1];
        table[k] = std::to_string(score);
        return k;
    }
    return std::nullopt;
}

void Highlight(Control* label) {
    if (label) label->color = clYellow;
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

bool EnterHundred(TForm1& form) {
    GameState& s = form.state;
    if (!s.HundredEntryPending || !Cleared(s) || !s.HundredPlay) return false;
    const int32_t score = s.TimeLimit - s.Elapsed;
    s.HundredScore = std::to_string(score);
    bool changed = AddToLifetime(s, score);
    if (const std::optional<size_t> place = Insert(s.HundredTable, score)) {
        s.HundredRecordMade = true;
        s.HundredEntryPending = false;
        Highlight(form.RankingLabels[*place]);
        form.log.entered.push_back({"hundred", score, static_cast<int>(*place) + 1});
        changed = true;
    }
    return changed;
}

bool EnterSolo(TForm1& form) {
    GameState& s = form.state;
    if (!s.SoloEntryPending || !Cleared(s) || !s.SoloPlay || s.HundredPlay) return false;
    // Fewer than six critters make the factor 0: only a big herd earns points.
    const int32_t score = ((s.Caught / 6) * (s.TimeLimit - s.Elapsed)) / 2;
    s.SoloScore = std::to_string(score);
    bool changed = AddToLifetime(s, score);
    if (const std::optional<size_t> place = Insert(s.SoloTable, score)) {
        s.SoloRecordMade = true;
        s.SoloEntryPending = false;
        Control* labels[] = {&form.alranking1, &form.alranking2, &form.alranking3};
        Highlight(labels[*place]);
        form.log.entered.push_back({"solo", score, static_cast<int>(*place) + 1});
        changed = true;
    }
    return changed;
}

}  // namespace

void EnterScores(TForm1& form) {
    const bool hundredChanged = EnterHundred(form);
    const bool soloChanged = EnterSolo(form);
    // Saved at once, so that a crash later cannot lose a record or the lifetime count.
    if (hundredChanged || soloChanged) form.ScoresChanged();
}

}  // namespace pekorin
