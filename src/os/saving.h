// Inside the os library: what the saves of every system share. A temporary file is named
// beside its final name alike everywhere, so that leftovers of a writer killed half-way can
// be told from the player's own files.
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

// Each system's own part of ReplaceFile and CreateNewFile: writes `bytes` to a temporary
// file, flushes it to disk and moves it to `path`, over what is there (`replace`) or only
// where nothing is (`taken` says whether that failed because something was there).
std::string WriteFileAtomically(const std::string& path, const std::string& bytes, bool replace,
                                bool* taken);

}  // namespace pekorin
