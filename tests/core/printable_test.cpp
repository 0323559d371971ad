#include "base/printable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace pekorin {
namespace {

// What a file's bytes look like once shown: printable ASCII, and no two texts alike.
TEST(Printable, ShowsAnyBytesAsPrintableAsciiAndNoTwoAlike) {
    const std::pair<std::string, std::string> cases[] = {
        {"solo 733 (game 1.0.0): place 1", "solo 733 (game 1.0.0): place 1"},
        {std::string("1.0.0\0place 1", 13), "1.0.0\\x00place 1"},
        // Typed as text, what the byte above becomes: the two must not look the same.
        {"1.0.0\\x00place 1", "1.0.0\\\\x00place 1"},
        {"\r\n\t", "\\x0d\\x0a\\x09"},
        {"\x1b[2K\x1b[1A", "\\x1b[2K\\x1b[1A"},
        {"\x7f", "\\x7f"},
        // UTF-8 too: a look-alike digit, a right-to-left override.
        {"\xef\xbc\x91", "\\xef\\xbc\\x91"},
        {"a\xe2\x80\xae"
         "b",
         "a\\xe2\\x80\\xaeb"},
    };
    for (const auto& [bytes, shown] : cases) EXPECT_EQ(Printable(bytes), shown);

    EXPECT_EQ(Quoted("abc\x1b", 4), "'abc\\x1b'");
    EXPECT_EQ(Quoted("abc\x1b"
                     "d",
                     4),
              "'abc\\x1b...'");
}

// A player's line in a message: text as written, what is no text to see by its bytes, and a
// cut that parts neither a character nor an escape.
TEST(ShownText, KeepsTextEscapesTheRestAndCutsBetweenCharacters) {
    const struct Case {
        const char* what;
        std::string text;
        size_t most;
        std::string shown;
    } cases[] = {
        {"ASCII, a backslash as typed", "a\\x1B b", 80, "a\\x1B b"},
        {"Japanese kept", "言語=日本語", 80, "言語=日本語"},
        {"C0 controls and DEL", "\x1b[2J\t\x7f", 80, "\\x1B[2J\\x09\\x7F"},
        {"a NUL", std::string("9\0", 2), 80, "9\\x00"},
        {"C1 controls, first and last", "a\xc2\x80\xc2\x9f", 80, "a\\xC2\\x80\\xC2\\x9F"},
        {"the first character past C1 is text", "\xc2\xa0", 80, "\xc2\xa0"},
        {"a right-to-left override",
         "a\xe2\x80\xae"
         "b",
         80, "a\\xE2\\x80\\xAEb"},
        {"a lone continuation byte", "a\x80z", 80, "a\\x80z"},
        {"a lead byte without its follower", "\xe6\x97z", 80, "\\xE6\\x97z"},
        {"an overlong slash", "\xc0\xaf", 80, "\\xC0\\xAF"},
        {"a surrogate", "\xed\xa0\x80", 80, "\\xED\\xA0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", 80, "\\xF4\\x90\\x80\\x80"},
        {"CP932 bytes, which are no UTF-8", "\x93\xfa", 80, "\\x93\\xFA"},
        {"exactly as long as may be shown", "abcd", 4, "abcd"},
        {"one character too many", "abcde", 4, "abcd…"},
        {"a cut inside a multi-byte character", "ab日本語", 3, "ab日…"},
        {"characters are counted, not bytes", "日本語です", 4, "日本語で…"},
        {"an escape that would pass the cut is left out whole", "ab\x1b", 5, "ab…"},
        {"an escape that just fits", "ab\x1b", 6, "ab\\x1B"},
        {"a C1 control's bytes are not parted", "a\xc2\x85", 6, "a…"},
        {"an escape after the cut", "abcd\x1b", 4, "abcd…"},
        {"nothing", "", 4, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownText(c.text, c.most), c.shown) << c.what;
}

}  // namespace
}  // namespace pekorin
