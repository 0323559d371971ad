// The lines of a "Rank.txt" in their places: the heading, the ten hundred-critter entries,
// the lifetime count, the three one-player entries and the two devices (each table's place
// in the file is in its row of kScoreTables). A file whose line
// structure is visibly broken (a CR that lost its LF, a number split over two lines, a
// line too few or too many) is laid out again so that each value stays in its own table as
// far as the lines allow; a value the lines cannot settle is left out, never guessed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "world/score_tables.h"

namespace pekorin {

// The heading, every place of every table, the lifetime count and the two devices.
constexpr size_t RankFileLines() {
    size_t lines = 4;
    for (const ScoreTableRow& row : kScoreTables) lines += row.places;
    return lines;
}
inline constexpr size_t kRankFileLines = RankFileLines();

struct RankLines {
    // kRankFileLines entries; nothing where no line can be placed.
    std::vector<std::optional<std::string>> lines;
    // The lines were laid out otherwise than one after the other from the top.
    bool rearranged = false;
    // The lines of the file, in its order and as it has them, that hold something and took
    // no place.
    std::vector<std::string> leftOut;
};

RankLines ArrangeRankLines(const std::string& bytes);

}  // namespace pekorin
