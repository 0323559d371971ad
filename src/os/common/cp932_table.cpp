/*
 * Converts between CP932 and UTF-8 through two tables of code pairs. Decoding looks up one byte,
 * then two, and writes the code point with AppendUtf8; encoding reads code points with NextUtf8
 * and writes one or two bytes for each. Both directions return none at the first thing they cannot
 * convert, so a caller gets no partial text.
 */
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "os/cp932.h"

namespace pekorin {

namespace {

#include "cp932_table.inc"

// What the converter writes nothing for (the tag characters).
constexpr uint32_t kDropped = 0x10000;

// The second of the pair for `key` in a table sorted by the first; none when absent.
template <size_t N>
std::optional<uint32_t> Find(const uint32_t (&table)[N][2], uint32_t key) {
    // A binary search, so an entry out of order in the table could be missed.
    const auto* at =
        std::lower_bound(std::begin(table), std::end(table), key,
                         [](const uint32_t(&entry)[2], uint32_t k) { return entry[0] < k; });
    // The search stops at the first entry not below the key, which may be a larger one.
    if (at == std::end(table) || (*at)[0] != key) return std::nullopt;
    return (*at)[1];
}

// Expects a valid code point and does not check it. U+3042 takes the three-byte branch and becomes
// E3 81 82.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point at text[i], moving i past it; none for anything but well-formed UTF-8
// (no overlong forms, no surrogates, nothing past U+10FFFF).
std::optional<uint32_t> NextUtf8(const std::string& text, size_t& i) {
    // The caller must make sure that i is inside the text.
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t first = byte(i);
    // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF; these and
    // stray continuation bytes get length 0.
    int length = first < 0x80                    ? 1
                 : first >= 0xC2 && first < 0xE0 ? 2
                 : first >= 0xE0 && first < 0xF0 ? 3
                 : first >= 0xF0 && first < 0xF5 ? 4
                                                 : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    // Keeps the payload bits of the first byte: for length 3 the mask is 0x0F.
    uint32_t c = length == 1 ? first : first & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (byte(i + k) & 0x3F);
    }
    // Indexed by length. E0 80 80 decodes to 0, which is below 0x800 and so refused as overlong.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
    i += length;
    return c;
}

}  // namespace

std::optional<std::string> TableCp932ToUtf8(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        const uint32_t first = static_cast<uint8_t>(bytes[i]);
        std::optional<uint32_t> c = Find(kCp932Decode, first);
        if (c) {
            ++i;
        } else {
            if (i + 1 >= bytes.size()) return std::nullopt;
            // The first byte has no entry of its own, so it leads a pair: 82 A0 is looked up as
            // 0x82A0.
            c = Find(kCp932Decode, first << 8 | static_cast<uint8_t>(bytes[i + 1]));
            if (!c) return std::nullopt;
            i += 2;
        }
        AppendUtf8(out, *c);
    }
    return out;
}

std::optional<std::string> TableUtf8ToCp932(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const std::optional<uint32_t> c = NextUtf8(text, i);
        if (!c) return std::nullopt;
        const std::optional<uint32_t> code = Find(kCp932Encode, *c);
        if (!code) return std::nullopt;
        // The mark lies above any two-byte code, so it cannot be mistaken for one.
        if (*code == kDropped) continue;
        if (*code > 0xFF) out += static_cast<char>(*code >> 8);
        out += static_cast<char>(*code & 0xFF);
    }
    return out;
}

}  // namespace pekorin
