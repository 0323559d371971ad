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

}  // namespace
}  // namespace pekorin
