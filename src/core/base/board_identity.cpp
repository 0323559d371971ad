/*
 * Checks a player key and a display name by their text alone, changing neither.
 */
#include "base/board_identity.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/utf8.h"

namespace pekorin {

bool IsMadePlayerKey(std::string_view text) {
    // 64 characters; the length test also refuses empty text, for which all_of holds.
    return text.size() == 2 * kPlayerKeyBytes && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

Result<> CheckBoardName(std::string_view name) {
    // Counts code points, not bytes: 16 kana of three bytes each still pass.
    size_t characters = 0;
    for (std::string_view rest = name; !rest.empty();) {
        uint32_t code = 0;
        const size_t length = Utf8CharacterAt(rest, code);
        // Going on with length 0 would never shorten rest, so the loop would not end.
        if (length == 0) return Failure{"expected text (UTF-8)"};
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            return Failure{"expected no control characters"};
        rest.remove_prefix(length);
        ++characters;
    }
    // An empty name skips the loop and is refused here.
    if (characters == 0 || characters > kLongestBoardName)
        return Failure{"expected a name of 1 to " + std::to_string(kLongestBoardName) +
                       " characters"};
    return {};
}

}  // namespace pekorin
