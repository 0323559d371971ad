// Whether a text holds anything written in Japanese: kana, kanji, or the full-width forms
// and ideographic punctuation that only Japanese text uses here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pekorin::testing {

// The first Japanese character of a UTF-8 text, empty when there is none (or when the
// bytes are no UTF-8, which a caption never is).
inline std::string FirstJapanese(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length > text.size()) return std::string(text.substr(i));
        uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        const bool japanese = (code >= 0x3000 && code <= 0x30FF) ||  // punctuation, kana
                              (code >= 0x3400 && code <= 0x9FFF) ||  // kanji
                              (code >= 0xF900 && code <= 0xFAFF) ||  // compatibility kanji
                              (code >= 0xFF00 && code <= 0xFFEF);    // full and half width
        if (japanese) return std::string(text.substr(i, length));
        i += length;
    }
    return {};
}

}  // namespace pekorin::testing
