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

// A line of a player's own file inside a message to the player: text, Japanese as much as
// English, stays as it was written, and what is not text to see is written by its bytes as
// \xHH (capitals), each character whole: a control character (C0, DEL, the C1 controls
// U+0080-U+009F some terminals act on, a mark that turns the writing direction) or a byte
// that is no UTF-8. A backslash stays single: the player reads back what they typed.
// At most `most` characters of what is shown (an escape counts its four), then "…" when
// there was more; the cut falls between characters, never inside one or inside an escape.
std::string ShownText(std::string_view text, size_t most);

}  // namespace pekorin
