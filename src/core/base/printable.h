// The one way bytes that came from a file reach a terminal or a message: a file chosen by
// someone else (a replay sent in as a claim) must not be able to write our lines for us.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pekorin {

// The bytes as printable ASCII: a space and the visible characters stay as they are, a
// backslash is doubled, and every other byte becomes \xHH. Nothing from the file can then
// end a line early (NUL for the C library, CR or LF for the eye), steer the terminal (an
// escape sequence), pass for other text (a look-alike letter, a right-to-left mark), or
// read back as an escape of ours (a backslash is never alone). Valid UTF-8 is escaped as
// well: the game's own files that get shown this way are ASCII, so a byte past it is
// already a fault worth seeing as bytes.
std::string Printable(std::string_view bytes);

// A message quotes a piece of a file, not the whole of a line that may run for megabytes:
// its first `most` bytes as Printable, between single quotes, with "..." before the closing
// one when there were more. Forty bytes tell which line it was.
std::string Quoted(std::string_view bytes, size_t most = 40);

}  // namespace pekorin
