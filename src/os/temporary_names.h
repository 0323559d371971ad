// How a save's temporary file is named beside its final name, on every system alike, so
// that leftovers of a writer killed half-way can be told from the player's own files.
#pragma once

#include <string>
#include <string_view>

namespace pekorin {

// The pattern of a temporary file for `path`: its last kRandomLength characters are 'X',
// to be replaced by letters and digits.
std::string TemporaryPattern(const std::string& path);
constexpr size_t kRandomLength = 6;

// The final name a temporary file of ours stands for, or empty when `name` is none of ours.
std::string FinalNameOf(std::string_view name);

}  // namespace pekorin
