/*
 * Turns the text a player typed into the one form of a name the board keeps, and checks and hashes
 * player keys. A name passes a size limit on its raw bytes, normalisation by utf8proc, a test of
 * its code points, trimming, counting and encoding back to UTF-8. The order matters, because
 * composing and trimming both change the count. The key functions share nothing with that path.
 */
#include "board/player_name.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "runner/sha256.h"

namespace pekorin {

namespace {

constexpr size_t kShortestName = 1;
constexpr size_t kLongestName = 16;
constexpr size_t kShortestKey = 16;
constexpr size_t kLongestKey = 128;
// Anything longer cannot be a name of 16 characters, whatever the normalisation does.
constexpr size_t kLongestNameBytes = 1024;

// Besides the control characters: the line and paragraph separators, and the marks that
// turn the direction of the text around them, which would let a name rearrange its row.
bool Forbidden(utf8proc_int32_t c) {
    const utf8proc_category_t category = utf8proc_category(c);
    if (category == UTF8PROC_CATEGORY_CC || category == UTF8PROC_CATEGORY_ZL ||
        category == UTF8PROC_CATEGORY_ZP || category == UTF8PROC_CATEGORY_CS ||
        category == UTF8PROC_CATEGORY_CN || category == UTF8PROC_CATEGORY_CO)
        return true;
    // These are format characters, a category not refused as a whole above, so they are listed by
    // code point.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0x061C || c == 0xFEFF;
}

bool IsSpace(utf8proc_int32_t c) {
    return utf8proc_category(c) == UTF8PROC_CATEGORY_ZS;
}

}  // namespace

Result<std::string> NormalisePlayerName(std::string_view text) {
    if (text.size() > kLongestNameBytes) return Failure{"the name is longer than 16 characters"};
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &mapped,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // On failure utf8proc_map returns a negative error code and no buffer, so this return has
    // nothing to free.
    if (length < 0) return Failure{"the name is not valid UTF-8 text"};
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);

    std::vector<utf8proc_int32_t> points;
    for (utf8proc_ssize_t at = 0; at < length;) {
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(mapped + at, length - at, &c);
        if (n <= 0) return Failure{"the name is not valid UTF-8 text"};
        if (Forbidden(c)) return Failure{"the name holds a control character"};
        points.push_back(c);
        at += n;
    }
    // Tabs and line breaks are control characters, refused above and not trimmed here. Three
    // spaces give first = 3 = last, a length of 0, and so an empty name.
    size_t first = 0, last = points.size();
    while (first < last && IsSpace(points[first])) ++first;
    while (last > first && IsSpace(points[last - 1])) --last;
    if (last - first < kShortestName) return Failure{"the name is empty"};
    if (last - first > kLongestName) return Failure{"the name is longer than 16 characters"};
    std::string out;
    for (size_t k = first; k < last; ++k) {
        // A code point takes at most 4 bytes in UTF-8, so a kept name is at most 64 bytes.
        utf8proc_uint8_t buffer[4];
        const utf8proc_ssize_t n = utf8proc_encode_char(points[k], buffer);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
    }
    return out;
}

bool IsPlayerKey(std::string_view key) {
    if (key.size() < kShortestKey || key.size() > kLongestKey) return false;
    for (const char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

// Hashes the key byte for byte and does not check its form; that is left to IsPlayerKey.
std::string HashPlayerKey(std::string_view key) {
    return Sha256Hex(key);
}

}  // namespace pekorin
