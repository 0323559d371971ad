/*
 * Checks the rank title and the lifetime label as the player would read them from the form's
 * captions. A test fills the state with a rank table and a lifetime count, calls the function
 * under test on that state, then runs ShowControls on the form before reading the caption. That
 * order matters, because the functions under test receive only the state, not the form.
 */
#include "store/rank_title.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "game/labels.h"

namespace pekorin {
namespace {

using testing::TestForm;

// Expected when no title is earned: a fresh form must already carry this caption, since the cases
// never set it.
const std::string kUntouched = "nowranking";

struct TitleCase {
    // Paired with names by index: for 500 against 900, 300, 100, 0, the first threshold below the
    // count is at index 1, giving "B".
    std::vector<std::string> thresholds;
    std::vector<std::string> names;
    int32_t count;
    std::string expected;
};

const std::vector<std::string> kHighToLow = {"900", "300", "100", "0"};
const std::vector<std::string> kHighToLowNames = {"A", "B", "C", "D"};
// The same pairs reversed, so only the order differs: 500 earns "B" above but "D" here, because 0
// already qualifies.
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
        // A new form for each case keeps an earlier title from showing up where kUntouched is
        // expected.
        TestForm t;
        t.s.RankThresholds = c.thresholds;
        t.s.RankNames = c.names;
        t.s.LifetimeCount = c.count;
        ShowRankTitle(t.form.state);
        ShowControls(t.form);
        EXPECT_EQ(t.form.nowranking.caption, c.expected);
    }
}

TEST(RankTitle, LeavesTheRunningScoreAloneInTheHundredMatch) {
    // Outside this mode 563 takes a fixed title and 500 takes "B" from the table, so both routes
    // are covered.
    for (int32_t count : {563, 500}) {
        TestForm t;
        t.s.RankThresholds = kHighToLow;
        t.s.RankNames = kHighToLowNames;
        t.s.LifetimeCount = count;
        testing::EnterMode(t.s, Mode::Hundred);
        // Set after entering the mode, so the marker is in place just before the call.
        t.form.nowranking.caption = "1234";
        ShowRankTitle(t.form.state);
        ShowControls(t.form);
        EXPECT_EQ(t.form.nowranking.caption, "1234");
    }
}

TEST(RankTitle, LifetimeLabelShowsTheCount) {
    // Zero must still be printed, and a negative count keeps its sign.
    for (int32_t count : {0, 520, -7}) {
        TestForm t;
        t.s.LifetimeCount = count;
        ShowLifetimeCount(t.form.state);
        ShowControls(t.form);
        EXPECT_EQ(t.form.allranking1.caption, std::to_string(count) + "ペコリン");
    }
}

}  // namespace
}  // namespace pekorin
