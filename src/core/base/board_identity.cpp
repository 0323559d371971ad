#include "base/board_identity.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace pekorin {

namespace {

// The length of the valid UTF-8 character at the start of `s`, or 0.
size_t CharacterLength(std::string_view s, uint32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and beyond U+10FFFF are no characters.
    const uint32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

bool IsMadePlayerKey(std::string_view text) {
    return text.size() == 2 * kPlayerKeyBytes && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

Result<> CheckBoardName(std::string_view name) {
    size_t characters = 0;
    for (std::string_view rest = name; !rest.empty();) {
        uint32_t code = 0;
        const size_t length = CharacterLength(rest, code);
        if (length == 0) return Failure{"expected text (UTF-8)"};
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            return Failure{"expected no control characters"};
        rest.remove_prefix(length);
        ++characters;
    }
    if (characters == 0 || characters > kLongestBoardName)
        return Failure{"expected a name of 1 to " + std::to_string(kLongestBoardName) +
                       " characters"};
    return {};
}

}  // namespace pekorin
