// The score tables: a cleared match's score goes into its mode's table (ModeRules::table).
// Each table is one row of kScoreTables, so that a new table is a new row and the code that
// asks a row (the rules, the labels, Rank.txt, the trace) stays as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "texts/texts.h"
#include "world/mode.h"

namespace pekorin {

// What a cleared match leaves to score: the critters caught (all it had) and the ticks left
// on its clock.
struct ClearedMatch {
    int32_t caught = 0;
    int32_t ticksLeft = 0;
};

// How a one-player match is scored: half a point for every tick left and every full six
// critters caught, so fewer than six earn nothing.
constexpr int32_t SoloScore(ClearedMatch match) {
    return ((match.caught / 6) * match.ticksLeft) / 2;
}

// How a hundred-critter match is scored: the ticks left on its clock.
constexpr int32_t HundredScore(ClearedMatch match) {
    return match.ticksLeft;
}

// Where a table's entries stand in Rank.txt: before the lifetime count or after it. Tables
// on the same side follow each other in the rows' order.
enum class RankFileSpot { BeforeLifetimeCount, AfterLifetimeCount };

// The places that have a name: Text::Place1 … Text::Place10.
inline constexpr size_t kNamedPlaces =
    static_cast<size_t>(Text::Place10) - static_cast<size_t>(Text::Place1) + 1;

struct ScoreTableRow {
    ScoreTable table = ScoreTable::Solo;
    // As the records' replays and the proofs name the table.
    std::string_view name;
    // The trace's fields of the table begin with it: SoloRecordMade, SoloEntryPending,
    // SoloScore, SoloTable.
    std::string_view tracePrefix;
    size_t places = 0;
    // The score of a cleared match. A score grows with the critters caught and the ticks left.
    int32_t (*score)(ClearedMatch) = nullptr;
    // A place's label: `placeLabel` with the place's name (Text::Place1, …) and the entry in
    // it; or, for a table without one, the place's own text of `ownPlaceLabels` (one for
    // each place) with the entry in it.
    std::optional<Text> placeLabel = std::nullopt;
    std::span<const Text> ownPlaceLabels = {};
    RankFileSpot rankFileSpot = RankFileSpot::BeforeLifetimeCount;
};

inline constexpr Text kSoloPlaceLabels[] = {Text::SoloPlace1, Text::SoloPlace2, Text::SoloPlace3};

inline constexpr ScoreTableRow kScoreTables[] = {
    {.table = ScoreTable::Solo,
     .name = "solo",
     .tracePrefix = "Solo",
     .places = 3,
     .score = SoloScore,
     .ownPlaceLabels = kSoloPlaceLabels,
     .rankFileSpot = RankFileSpot::AfterLifetimeCount},
    {.table = ScoreTable::Hundred,
     .name = "hundred",
     .tracePrefix = "Hundred",
     .places = 10,
     .score = HundredScore,
     .placeLabel = Text::HundredPlace,
     .rankFileSpot = RankFileSpot::BeforeLifetimeCount},
};

inline constexpr size_t kScoreTableCount = static_cast<size_t>(ScoreTable::Count);

// A row for every table, in the enum's order, each with a place at least, a way to score
// and a label for each place, and no two tables of one name.
constexpr bool EveryTableInOrder() {
    if (std::size(kScoreTables) != kScoreTableCount) return false;
    for (size_t i = 0; i < kScoreTableCount; ++i) {
        const ScoreTableRow& row = kScoreTables[i];
        // A call rather than a comparison with null: under the sanitizers a function's
        // address is no constant to compare.
        if (row.table != static_cast<ScoreTable>(i) || row.places == 0 ||
            row.score(ClearedMatch{1, 1}) < 0)
            return false;
        if (row.placeLabel ? row.places > kNamedPlaces : row.ownPlaceLabels.size() != row.places)
            return false;
        for (size_t j = 0; j < i; ++j)
            if (kScoreTables[j].name == row.name || kScoreTables[j].tracePrefix == row.tracePrefix)
                return false;
    }
    return true;
}
static_assert(EveryTableInOrder(),
              "kScoreTables: a row out of the enum's order, without places, a score or its "
              "labels, or named as another");

constexpr const ScoreTableRow& RowOf(ScoreTable table) {
    return kScoreTables[static_cast<size_t>(table)];
}

constexpr size_t IndexOf(ScoreTable table) {
    return static_cast<size_t>(table);
}

// The table of that name; none for a name that is no table's.
constexpr const ScoreTableRow* TableNamed(std::string_view name) {
    for (const ScoreTableRow& row : kScoreTables)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace pekorin
