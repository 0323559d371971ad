// Where a score goes in a table: for the rules that enter a cleared match's score, and for
// the save that enters this game's new entries into the tables another game saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/numbers.h"

namespace pekorin {

// A table entry as a number; a damaged entry (not a decimal integer, or out of range)
// has none and ranks below every score, so the next score that reaches it takes its place.
inline std::optional<int32_t> TableEntryValue(const std::string& text) {
    return ParseInt<int32_t>(text);
}

// The place (0-based) below every entry that is not less than the score; nothing when the
// table has no place for it.
inline std::optional<size_t> PlaceInTable(std::span<const std::string> table, int32_t score) {
    for (size_t k = 0; k < table.size(); ++k) {
        const std::optional<int32_t> value = TableEntryValue(table[k]);
        if (!value || *value < score) return k;
    }
    return std::nullopt;
}

// Puts the score in its place and returns the place. A damaged entry is overwritten where
// it stands, so that no good score below it is pushed out for it.
inline std::optional<size_t> InsertInTable(std::span<std::string> table, int32_t score) {
    const std::optional<size_t> k = PlaceInTable(table, score);
    if (!k) return k;
    if (TableEntryValue(table[*k]))
        for (size_t m = table.size() - 1; m > *k; --m) table[m] = table[m - 1];
    table[*k] = std::to_string(score);
    return k;
}

}  // namespace pekorin
