/*
 * Tests the game's texts in both languages. The first test walks the two tables by one index, so
 * entry i has to be the same text in each, and compares how many "{}" holes the pair holds. The
 * second passes values to Say and compares the finished line.
 */
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <string>

#include "japanese_text.h"

namespace pekorin {
namespace {

using testing::FirstJapanese;

size_t Holes(std::string_view text) {
    size_t n = 0;
    // The search resumes two characters on, past the whole hole, so "{}: {}" is found at 0 and 4
    // and gives 2.
    for (size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2))
        ++n;
    return n;
}

TEST(Texts, EveryEnglishTextIsFreeOfJapaneseAndTakesTheSameValues) {
    for (size_t i = 0; i < kTextCount; ++i) {
        const std::string_view english = kEnglishTexts[i].text;
        const std::string_view japanese = kJapaneseTexts[i].text;
        SCOPED_TRACE(std::string(english));
        EXPECT_EQ(FirstJapanese(english), "");
        EXPECT_NE(english, japanese);
        // A value the Japanese text shows must have its place in the English one too.
        EXPECT_EQ(Holes(english), Holes(japanese));
    }
    for (const auto& [japanese, english] : kEnglishRankTitles) {
        EXPECT_EQ(FirstJapanese(english), "") << english;
        EXPECT_NE(FirstJapanese(japanese), "") << "a key that no shipped title can be";
    }
}

TEST(Texts, ValuesFillTheHolesInOrder) {
    struct Case {
        Language language;
        Text text;
        // The array behind each list lives as long as cases, because the braces initialise the
        // member directly. A Case copied to somewhere longer-lived would be left with a dangling
        // list.
        std::initializer_list<std::string_view> values;
        std::string expected;
    };
    const Case cases[] = {
        {Language::Japanese, Text::TimeLeft, {"12"}, "　　　　　　　時間切れまであと12秒ですよん"},
        {Language::English, Text::TimeLeft, {"0"}, "              Time's up in 0 seconds, hey!"},
        {Language::Japanese, Text::HundredPlace, {"10位", "-1"}, "10位は-1"},
        {Language::English, Text::HundredPlace, {"10th", "-1"}, "10th: -1"},
        {Language::Japanese, Text::RankTitle, {"ペコリン神"}, "格付 ：ペコリン神"},
        // A value that holds a hole is not filled again.
        {Language::English, Text::RankTitle, {"{}"}, "Rank: {}"},
        // Too few values leave the rest empty; too many are dropped.
        {Language::English, Text::HundredPlace, {"1st"}, "1st: "},
        {Language::English, Text::LifetimeCount, {"7", "8"}, "7 Pekorins"},
        {Language::English, Text::ToTitleMenu, {"x"}, "To the title"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Say(c.language, c.text, c.values), c.expected) << c.expected;
}

}  // namespace
}  // namespace pekorin
