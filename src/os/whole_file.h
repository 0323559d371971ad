// The one way the game reads a file whole: the score and title files, the tunes, scripts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pekorin {

// Everything in the file at path, or nothing when it cannot be opened or read, is not a
// regular file (a folder, a named pipe, a device) or is larger than `limit` bytes; `why`
// then says which. Never waits for a writer.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit, std::string& why);

}  // namespace pekorin
