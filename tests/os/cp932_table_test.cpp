// The CP932 tables of the builds without a converter, against glibc's converter they were
// taken from: every one- and two-byte code one way, every code point the other.
#include <gtest/gtest.h>

#include <string>

#include "os/cp932.h"

namespace pekorin {
namespace {

// The converter to check against is glibc's; elsewhere (Windows) there is nothing to compare.
#ifdef __GLIBC__

std::string Utf8(uint32_t c) {
    std::string out;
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
    return out;
}

TEST(Cp932Table, ReadsEveryCodeAsTheConverterDoes) {
    int failures = 0;
    for (uint32_t code = 0; code < 0x10000 && failures < 10; ++code) {
        std::string bytes;
        if (code > 0xFF) bytes += static_cast<char>(code >> 8);
        bytes += static_cast<char>(code & 0xFF);
        bytes += "a";  // a cut-off lead byte must not swallow what follows
        if (TableCp932ToUtf8(bytes) == Cp932ToUtf8(bytes)) continue;
        ++failures;
        ADD_FAILURE() << std::hex << code;
    }
}

TEST(Cp932Table, WritesEveryCodePointAsTheConverterDoes) {
    int failures = 0;
    for (uint32_t c = 0; c < 0x110000 && failures < 10; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        std::string text = "x";
        text += Utf8(c);
        if (TableUtf8ToCp932(text) == Utf8ToCp932(text)) continue;
        ++failures;
        ADD_FAILURE() << std::hex << c;
    }
    // Not UTF-8: a lone continuation byte, an overlong slash, a surrogate, a cut-off sequence.
    for (const std::string bad : {"\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE3\x81"}) {
        EXPECT_FALSE(TableUtf8ToCp932(bad).has_value());
        EXPECT_FALSE(Utf8ToCp932(bad).has_value());
    }
}

#endif

}  // namespace
}  // namespace pekorin
