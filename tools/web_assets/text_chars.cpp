/*
 * Gathers the set of characters a font must cover and checks text against such a set. Text is
 * decoded from UTF-8 to code points, filtered through Drawn and collected in an ordered set, so
 * iteration runs by code point and duplicates vanish. Utf8 reverses the decoding for output.
 * StringLiterals is a small scanner, independent of the rest, whose results can be fed to
 * CodePoints. Nothing is shared between calls.
 */
#include "text_chars.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "texts/languages.h"

namespace pekorin {

// Refuses only code points below 0x20 and 0x7F; the space and everything from 0x80 up count as
// drawn.
bool Drawn(char32_t c) {
    return c >= 0x20 && c != 0x7F;
}

std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80    ? 0
                          : lead >= 0xF0 ? 3
                          : lead >= 0xE0 ? 2
                          : lead >= 0xC0 ? 1
                                         : -1;
        // A stray continuation byte gives -1, which must be tested first: added to the unsigned i
        // it would wrap. The last test catches a sequence cut off by the end of the text.
        if (extra < 0 || lead >= 0xF8 || i + extra >= utf8.size())
            throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(i));
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E3 81
        // 82 starts as 3, then becomes 0xC1, then 0x3042.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(i + k));
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The returned views point into src, so its buffer must outlive them. Comments are tested before
// quotes, so a quote inside one opens nothing.
std::vector<std::string_view> StringLiterals(std::string_view src) {
    std::vector<std::string_view> out;
    size_t i = 0;
    const auto skipQuoted = [&](char quote) {  // from just past the opening quote
        const size_t from = i;
        while (i < src.size() && src[i] != quote && src[i] != '\n') i += src[i] == '\\' ? 2 : 1;
        // An escape steps over two characters and may pass the end, hence the clamp.
        const size_t to = std::min(i, src.size());
        ++i;
        return src.substr(from, to - from);
    };
    while (i < src.size()) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            i += 2;
        } else if (src.compare(i, 2, "R\"") == 0) {
            const size_t open = src.find('(', i + 2);
            if (open == std::string_view::npos) break;
            // The closing mark repeats the delimiter: R"x( ends only at )x", so plain quotes
            // inside don't stop it.
            std::string close(1, ')');
            close.append(src.substr(i + 2, open - i - 2));
            close.push_back('"');
            const size_t end = src.find(close, open + 1);
            if (end == std::string_view::npos) break;
            out.push_back(src.substr(open + 1, end - open - 1));
            i = end + close.size();
        } else if (src[i] == '"') {
            ++i;
            out.push_back(skipQuoted('"'));
        } else if (src[i] == '\'' &&
                   !(i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1])))) {
            // A character literal; a quote after a digit separates digits (1'000).
            ++i;
            // The result is dropped; skipping keeps '"' from opening a string.
            skipQuoted('\'');
        } else {
            ++i;
        }
    }
    return out;
}

std::set<char32_t> CharactersOfTexts() {
    std::set<char32_t> chars;
    const auto add = [&](std::string_view text) {
        // Malformed text in a table throws from here out to the caller.
        for (const char32_t c : CodePoints(text))
            if (Drawn(c)) chars.insert(c);
    };
    for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    for (const LanguageRow& row : kLanguages) {
        for (const TextEntry& entry : *row.texts) add(entry.text);
        for (const auto& [shipped, name] : row.rankTitles) {
            add(shipped);
            add(name);
        }
    }
    return chars;
}

// The linear search keeps first-appearance order: "abca" against {b} gives a, c.
std::vector<char32_t> Missing(std::string_view text, const std::set<char32_t>& chars) {
    std::vector<char32_t> missing;
    for (const char32_t c : CodePoints(text))
        if (Drawn(c) && !chars.count(c) &&
            std::find(missing.begin(), missing.end(), c) == missing.end())
            missing.push_back(c);
    return missing;
}

}  // namespace pekorin
