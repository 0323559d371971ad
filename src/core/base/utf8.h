// Reading UTF-8 one character at a time, as every reader of text from outside needs it: the
// player's names, lines shown in messages, strings written into JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pekorin {

// The length of the valid UTF-8 character at the start of `s` (not empty), its code point
// in `code`; 0 for a byte that starts none: a stray continuation byte, a character cut
// short, an overlong form, a surrogate or a code past U+10FFFF.
size_t Utf8CharacterAt(std::string_view s, uint32_t& code);

}  // namespace pekorin
