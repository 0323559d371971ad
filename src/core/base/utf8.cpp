/*
 * Decodes one UTF-8 character: the lead byte fixes the length, continuation bytes add six bits
 * each, and the finished code is range-checked.
 */
#include "base/utf8.h"

namespace pekorin {

size_t Utf8CharacterAt(std::string_view s, uint32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || s.size() < length) return 0;
    // From here code is overwritten even if 0 is returned. Length 3 gives mask 0x0F, so lead 0xE3
    // leaves 3.
    code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // E0 80 80 passes the byte tests but decodes to 0, below 0x800, so it is refused.
    constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace pekorin
