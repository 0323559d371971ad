/*
 * Pins down how a lifetime count is turned into a title and how the titles, and the count itself,
 * appear on the labels in Japanese and English. Each case fills the state of a fresh TestForm,
 * runs ShowRankTitle or ShowLifetimeCount on that state alone, and then needs ShowControls on the
 * whole game before a caption is read. The last test looks at the titles themselves, taking them
 * from a data folder through FormCreate and asking RankTitleIn for each.
 */
#include "world/rank_title.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fake_platform.h"
#include "game/labels.h"
#include "japanese_text.h"
#include "texts/texts.h"

namespace pekorin {
namespace {

using testing::TestForm;

// The caption expected when ShowRankTitle finds no title to give, for example at count 0 with a
// lowest threshold of 0.
const std::string kUntouched = "nowranking";

// thresholds[i] belongs to names[i], and the order of the pairs is part of the case, because the
// first threshold below the count decides.
struct TitleCase {
    std::vector<std::string> thresholds;
    std::vector<std::string> names;
    int32_t count;
    std::string expected;
};

// Both lists hold the same four pairs, one in reverse of the other, so differing results come from
// the order alone. For 500, high to low passes over 900 and stops at 300, giving B; low to high
// stops at once at 0, giving D.
const std::vector<std::string> kHighToLow = {"900", "300", "100", "0"};
const std::vector<std::string> kHighToLowNames = {"A", "B", "C", "D"};
const std::vector<std::string> kLowToHigh = {"0", "100", "300", "900"};
const std::vector<std::string> kLowToHighNames = {"D", "C", "B", "A"};

TEST(RankTitle, WalksTheThresholdsInFileOrder) {
    const std::vector<TitleCase> cases = {
        {kHighToLow, kHighToLowNames, 500, "格付 ：B"},
        {kHighToLow, kHighToLowNames, 901, "格付 ：A"},
        {kHighToLow, kHighToLowNames, 1, "格付 ：D"},
        // Strictly below: a count equal to a threshold does not earn it.
        {kHighToLow, kHighToLowNames, 300, "格付 ：C"},
        {kHighToLow, kHighToLowNames, 100, "格付 ：D"},
        {kHighToLow, kHighToLowNames, 0, kUntouched},
        // Listed from low to high, the first entry that qualifies wins.
        {kLowToHigh, kLowToHighNames, 1, "格付 ：D"},
        {kLowToHigh, kLowToHighNames, 500, "格付 ：D"},
        {kLowToHigh, kLowToHighNames, 100000, "格付 ：D"},
        {kLowToHigh, kLowToHighNames, 0, kUntouched},
        // The fixed titles win over the table; their neighbours do not.
        {kHighToLow, kHighToLowNames, 563, "格付 ：五郎さん"},
        {kHighToLow, kHighToLowNames, 4444, "格付 ：四番さん"},
        {kHighToLow, kHighToLowNames, 564, "格付 ：B"},
        {kHighToLow, kHighToLowNames, 445, "格付 ：B"},
        {{}, {}, 4, "格付 ：四番さん"},
        {{}, {}, 44, "格付 ：四番さん"},
        {{}, {}, 444, "格付 ：四番さん"},
        {{}, {}, 44444, "格付 ：四番さん"},
        {{}, {}, 444444, "格付 ：四番さん"},
        {{}, {}, 563563, "格付 ：五郎さん"},
        {{}, {}, 5, kUntouched},
        // A threshold that is not a whole number never qualifies.
        {{"lots", "1O0", "", "50"}, {"W", "X", "Y", "Z"}, 500, "格付 ：Z"},
        {{"-10"}, {"負"}, 0, "格付 ：負"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        // A new form for each case, so that a caption left by the case before cannot pass for this
        // one's result.
        TestForm t;
        t.s.RankThresholds = c.thresholds;
        t.s.RankNames = c.names;
        t.s.LifetimeCount = c.count;
        ShowRankTitle(t.form.game.state);
        ShowControls(t.form.game);
        EXPECT_EQ(t.form.game.nowranking.caption, c.expected);
    }
}

// 563 would earn a fixed title and 500 one from the table, so both ways to a title must leave the
// caption alone in this mode.
TEST(RankTitle, LeavesTheRunningScoreAloneInTheHundredMatch) {
    for (int32_t count : {563, 500}) {
        TestForm t;
        t.s.RankThresholds = kHighToLow;
        t.s.RankNames = kHighToLowNames;
        t.s.LifetimeCount = count;
        testing::EnterMode(t.s, Mode::Hundred);
        t.form.game.nowranking.caption = "1234";
        ShowRankTitle(t.form.game.state);
        ShowControls(t.form.game);
        EXPECT_EQ(t.form.game.nowranking.caption, "1234");
    }
}

// The number is shown as it stands, with no lower limit: -7 gives "-7ペコリン".
TEST(RankTitle, LifetimeLabelShowsTheCount) {
    for (int32_t count : {0, 520, -7}) {
        TestForm t;
        t.s.LifetimeCount = count;
        ShowLifetimeCount(t.form.game.state);
        ShowControls(t.form.game);
        EXPECT_EQ(t.form.game.allranking1.caption, std::to_string(count) + "ペコリン");
    }
}

// Translation goes by the name, not by its place in the table: the first and last names are
// translated, while "Mine" and the Japanese name after it have no English form and come back
// unchanged. Thus 200 passes 900 and 300, stops at 100 and shows the third name as written.
TEST(RankTitle, InEnglishTheShippedTitlesAreTranslatedAndThePlayersOwnKept) {
    const std::vector<std::string> names = {"ペコリン神", "Mine", "自作の称号", "見習いハンター"};
    const std::vector<std::string> thresholds = {"900", "300", "100", "0"};
    const std::pair<int32_t, std::string> cases[] = {
        {901, "Rank: Pekorin Deity"},
        {500, "Rank: Mine"},
        {200, "Rank: 自作の称号"},
        {1, "Rank: Apprentice Hunter"},
        {563, "Rank: Mr. Goro"},
        {44, "Rank: Mr. Number Four"},
        {0, kUntouched},
    };
    for (const auto& [count, expected] : cases) {
        TestForm t;
        t.s.TextLanguage = Language::English;
        t.s.RankThresholds = thresholds;
        t.s.RankNames = names;
        t.s.LifetimeCount = count;
        ShowRankTitle(t.form.game.state);
        ShowControls(t.form.game);
        EXPECT_EQ(t.form.game.nowranking.caption, expected) << count;
    }
    TestForm t;
    t.s.TextLanguage = Language::English;
    t.s.LifetimeCount = 1234;
    ShowLifetimeCount(t.form.game.state);
    ShowControls(t.form.game);
    EXPECT_EQ(t.form.game.allranking1.caption, "1234 Pekorins");
}

TEST(RankTitle, EveryTitleOfTheShippedLevelFileHasItsEnglishName) {
    const std::string data = testing::FreshDataDir("level-titles");
    TestForm t(data);
    t.form.FormCreate(1);
    // With no names read, the loop below would check nothing and still pass.
    ASSERT_FALSE(t.s.RankNames.empty());
    for (const std::string& name : t.s.RankNames) {
        // A name without a translation is returned as it is, so getting the same text back means
        // that an entry is missing.
        const std::string_view english = RankTitleIn(Language::English, name);
        EXPECT_NE(english, name) << "no English name for " << name;
        EXPECT_EQ(testing::FirstJapanese(english), "") << english;
        EXPECT_EQ(RankTitleIn(Language::Japanese, name), name);
    }
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace pekorin
