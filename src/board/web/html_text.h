// Text that goes into a page or a link. Everything a player chose (a name) or the request
// carried passes through these, so that a name written as markup is shown as the characters
// it is made of and never becomes markup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pekorin::board {

// The five characters that mean something in element content or a quoted attribute, as
// references; everything else, any script included, is kept as it is.
std::string EscapeHtml(std::string_view text);

// A query parameter's value: letters, digits and "-_.~" kept, every other byte as %XX.
std::string EncodeUriComponent(std::string_view text);

// A moment in seconds since 1970-01-01 UTC as "2027-01-04 09:05" and as the machine-readable
// "2027-01-04T09:05:30Z" for <time datetime>; any 64-bit second count is handled.
std::string UtcMinute(int64_t unixSeconds);
std::string UtcInstant(int64_t unixSeconds);

}  // namespace pekorin::board
