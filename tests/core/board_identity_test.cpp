/*
 * Checks that a board name is judged by characters rather than bytes, and that each refusal names
 * its reason.
 */
#include "base/board_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace pekorin {
namespace {

TEST(BoardName, TakesOneToSixteenCharactersOfTextWithoutControls) {
    for (const char* good :
         {"a", "ぺこりん大好き", "0123456789abcdef", "ＰＥＫＯＲＩＮ１２３４５６７８９"})
        EXPECT_TRUE(CheckBoardName(good)) << good;
    // C2 85 encodes the control character U+0085; C0 AF is an overlong form and ED A0 80 a
    // surrogate, both forbidden in UTF-8.
    const std::pair<std::string, const char*> bad[] = {
        {"", "1 to 16"},           {"0123456789abcdefg", "1 to 16"},
        {"tab\there", "control"},  {"c1\xC2\x85", "control"},
        {"\xFF", "UTF-8"},         {"\xC0\xAF", "UTF-8"},
        {"\xED\xA0\x80", "UTF-8"},
    };
    for (const auto& [name, why] : bad) {
        const Result<> checked = CheckBoardName(name);
        ASSERT_FALSE(checked) << name;
        EXPECT_NE(checked.error().find(why), std::string::npos) << checked.error();
    }
}

}  // namespace
}  // namespace pekorin
