/*
 * Checks which captions and control states follow from a given game state. The tests set the state
 * by hand and call ShowControls, which brings the controls in line with it. Score tables and the
 * running score are taken earlier, by NoteShownTables and ShowRunningScore, so a change between
 * that call and ShowControls does not show yet. The ticks after a record are tested on the state
 * alone.
 */
#include "game/labels.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace pekorin {
namespace {

using testing::TestForm;

TEST(Labels, TablesShowPlaceAndEntry) {
    TestForm t;
    // Entries are text, not numbers: the "x" in tenth place must come out as it is, and the empty
    // third solo entry leaves just the place in front.
    t.s.Table(ScoreTable::Hundred).Entries = {"1200", "900", "612", "5", "4",
                                              "3",    "2",   "1",   "0", "x"};
    t.s.Table(ScoreTable::Solo).Entries = {"80", "35", ""};
    NoteShownTables(t.s);
    // A score that enters later in the frame shows in the next one.
    t.s.Table(ScoreTable::Hundred).Entries[0] = t.s.Table(ScoreTable::Solo).Entries[0] = "9999";
    ShowControls(t.form.game);
    EXPECT_EQ(t.form.game.ranking1.caption, "1位は1200");
    EXPECT_EQ(t.form.game.ranking3.caption, "3位は612");
    EXPECT_EQ(t.form.game.ranking10.caption, "10位はx");
    EXPECT_EQ(t.form.game.alranking1.caption, "一位は80");
    EXPECT_EQ(t.form.game.alranking2.caption, "二位は35");
    EXPECT_EQ(t.form.game.alranking3.caption, "三位は");
}

TEST(Labels, TitleScreenAndMatchShowTheirOwnControls) {
    struct Case {
        bool title;
        bool trackBarsVisible;
        bool n2Checked;
        bool n2Enabled;
    };
    for (const Case c : {Case{true, true, true, false}, Case{false, false, false, true}}) {
        TestForm t;
        testing::EnterMode(t.s, c.title ? Mode::Title : Mode::Solo);
        // The title puts its own text over this one, while a match must leave it alone.
        t.form.game.Label3.caption = "time text";
        ShowControls(t.form.game);
        for (const Control* control :
             {&t.form.game.Hand1, &t.form.game.hand2, &t.form.game.Text1, &t.form.game.Text2})
            EXPECT_EQ(control->visible, c.trackBarsVisible) << control->name;
        EXPECT_EQ(t.form.game.N2.checked, c.n2Checked);
        EXPECT_EQ(t.form.game.N2.enabled, c.n2Enabled);
        EXPECT_EQ(t.form.game.Label3.caption,
                  c.title ? "説明書読まんとお前んちの白アリが全員死ぬぞ" : "time text");
    }
}

TEST(Labels, DeviceCaptionsFollowTheDevicesAndIgnoreOtherValues) {
    struct Case {
        int p1, p2;
        const char* button1;
        const char* button2;
    };
    // -1 is the mouse for player 1 but the keyboard for player 2; 1 is a pad for either. With 0 or
    // 7 the caption set beforehand stays.
    const Case cases[] = {
        {-1, -1, "(´皿`) ： マウス", "(･ω･) ： キーボード"},
        {1, 1, "(´皿`) ： ジョイパッド", "(･ω･) ： ジョイパッド"},
        {0, 7, "before", "before"},
    };
    for (const Case& c : cases) {
        TestForm t;
        t.form.game.joybutton1.caption = t.form.game.joyButton2.caption = "before";
        t.s.P1Device = c.p1;
        t.s.P2Device = c.p2;
        ShowControls(t.form.game);
        EXPECT_EQ(t.form.game.joybutton1.caption, c.button1);
        EXPECT_EQ(t.form.game.joyButton2.caption, c.button2);
    }
}

TEST(Labels, RunningScoreShowsOnlyInTheHundredCritterMatch) {
    TestForm t;
    t.s.TimeLeftText = "799";
    ShowRunningScore(t.form.game.state);
    ShowControls(t.form.game);
    EXPECT_EQ(t.form.game.nowranking.caption, "nowranking");
    testing::EnterMode(t.s, Mode::Hundred);
    // The score text is taken here, so the caption says 799 although the clock text is 798 by the
    // time ShowControls runs.
    ShowRunningScore(t.form.game.state);
    t.s.TimeLeftText = "798";  // the clock, later in the frame
    ShowControls(t.form.game);
    EXPECT_EQ(t.form.game.nowranking.caption, "ただいまのスコア799");
}

TEST(Labels, RecordTicksCountOnlyAfterARecord) {
    TestForm t;
    testing::EnterMode(t.s, Mode::Solo);
    CountRecordTicks(t.form.game.state);
    EXPECT_EQ(t.s.RecordTicks, 0);
    t.s.Table(ScoreTable::Solo).RecordMade = true;
    CountRecordTicks(t.form.game.state);
    // The record flag decides, not the mode: the call in the match counts 1 and this one on the
    // title makes it 2.
    testing::EnterMode(t.s, Mode::Title);  // also after the match has ended
    CountRecordTicks(t.form.game.state);
    EXPECT_EQ(t.s.RecordTicks, 2);
}

}  // namespace
}  // namespace pekorin
