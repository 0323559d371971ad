// The one way the game reads a file whole: the score and title files, the tunes, scripts.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "os/result.h"

namespace pekorin {

// Everything in the file at path, or why not: it cannot be opened or read, is not a regular
// file (a folder, a named pipe, a device) or is larger than `limit` bytes. Never waits for a
// writer.
Result<std::string> ReadWholeFile(const std::string& path, size_t limit);

// The same a piece at a time, for a file too large to hold whole: each piece goes to `take`
// as it is read, and reading stops early when take() returns false. A file larger than
// `limit` is refused by its size before anything of it is read. Says whether it read to the
// end or was stopped, or why it could not read on.
enum class PieceReading { Done, Stopped };
Result<PieceReading> ReadFileInPieces(const std::string& path, size_t limit,
                                      const std::function<bool(std::string_view)>& take);

}  // namespace pekorin
