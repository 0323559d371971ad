#include "base/printable.h"

#include <cstdint>

#include "base/utf8.h"

namespace pekorin {

namespace {

struct Character {
    size_t length = 1;  // a byte that is no UTF-8 is one by itself
    bool showable = false;
};

// The character at the start of `text`. Showable is what a terminal shows as itself: not a
// control character, nor a mark that turns the writing direction, nor a byte of no UTF-8.
Character CharacterAt(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {1, lead >= 0x20 && lead < 0x7F};
    uint32_t code = 0;
    const size_t length = Utf8CharacterAt(text, code);
    if (length == 0) return {};
    const bool control = code < 0xA0 || code == 0x200E || code == 0x200F ||
                         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    return {length, !control};
}

}  // namespace

std::string Printable(std::string_view bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string Quoted(std::string_view bytes, size_t most) {
    std::string out = "'";
    out += Printable(bytes.substr(0, most));
    if (bytes.size() > most) out += "...";
    out += '\'';
    return out;
}

std::string ShownText(std::string_view text, size_t most) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    size_t characters = 0;
    for (size_t i = 0; i < text.size();) {
        const Character c = CharacterAt(text.substr(i));
        const std::string_view bytes = text.substr(i, c.length);
        i += c.length;
        // A control character's bytes go together, so that no cut parts them.
        std::string piece;
        if (c.showable) {
            piece = bytes;
        } else {
            for (const char b : bytes) {
                const auto byte = static_cast<unsigned char>(b);
                piece += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
            }
        }
        const size_t width = c.showable ? 1 : piece.size();
        if (characters + width > most) return shown + "…";
        shown += piece;
        characters += width;
    }
    return shown;
}

}  // namespace pekorin
