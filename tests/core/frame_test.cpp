// The order of the frame's steps shows in what a frame reads of what earlier steps wrote.
#include <gtest/gtest.h>

#include "data_dir.h"
#include "fake_platform.h"

namespace pekorin {
namespace {

using testing::FakePlatform;

struct FrameTest : ::testing::Test {
    FakePlatform platform;
    TForm1 form{platform, testing::FreshDataDir("frame")};
    void SetUp() override { form.FormCreate(7); }
    const std::string& Score() const { return form.game.nowranking.caption; }
};

TEST_F(FrameTest, HundredMatchChosenByClickShowsTheOldTimeFirstThenItsOwn) {
    form.DXTimer1Timer();
    form.DXDraw1MouseDown(0, 10, 150);  // between frames: item 2
    ASSERT_EQ(form.game.state.mode, Mode::Hundred);
    form.DXTimer1Timer();
    EXPECT_EQ(Score(), "ただいまのスコア");  // no match has run yet
    form.DXTimer1Timer();
    EXPECT_EQ(Score(), "ただいまのスコア799");
}

TEST_F(FrameTest, HundredMatchChosenByEnterLeavesTheLabelInItsFirstFrame) {
    platform.cursor = {10, 40 + 150};  // the pointer on item 2
    form.DXTimer1Timer();
    ASSERT_EQ(form.game.state.MenuCursor, 2);
    platform.keys[Key::Enter] = true;
    form.DXTimer1Timer();
    ASSERT_EQ(form.game.state.mode, Mode::Hundred);
    EXPECT_EQ(Score(), "nowranking");
    EXPECT_EQ(form.game.state.Elapsed, 1) << "the choosing frame is the match's first tick";
    form.DXTimer1Timer();
    EXPECT_EQ(Score(), "ただいまのスコア799");
}

TEST_F(FrameTest, CtrlZRightAfterAChoiceMakesTheNextFrameATitleFrame) {
    platform.cursor = {10, 40 + 30};
    form.DXTimer1Timer();
    platform.keys[Key::Enter] = true;
    form.DXTimer1Timer();
    ASSERT_EQ(form.game.state.mode, Mode::Solo);
    platform.keys[Key::Enter] = false;
    form.ShortcutCtrlZ();
    EXPECT_EQ(form.game.state.mode, Mode::Title);
    form.log.Clear();
    form.DXTimer1Timer();
    EXPECT_EQ(form.game.state.mode, Mode::Title);
    EXPECT_FALSE(form.game.N2.enabled);
    EXPECT_TRUE(form.game.hand2.visible);
    EXPECT_EQ(form.game.Label3.caption, "説明書読まんとお前んちの白アリが全員死ぬぞ");
    EXPECT_EQ(form.log.music, (std::vector<std::string>{"open bgm/menu.mid", "play"}));
}

// Between frames the window shows what the last frame showed: a match chosen by a click
// leaves the track bars on screen, where a drag in the same tick still lands, and the
// score highlighted at the end of a match stays lit until the next frame after Ctrl+Z.
TEST_F(FrameTest, ControlsChangeOnlyWithAFrame) {
    form.DXTimer1Timer();
    form.DXDraw1MouseDown(0, 10, 30);  // item 1, between frames
    ASSERT_EQ(form.game.state.mode, Mode::Solo);
    EXPECT_TRUE(form.game.hand2.visible);
    EXPECT_TRUE(form.game.N2.checked);
    EXPECT_EQ(form.game.Label3.caption, "説明書読まんとお前んちの白アリが全員死ぬぞ");
    form.DXTimer1Timer();
    EXPECT_FALSE(form.game.hand2.visible);
    EXPECT_TRUE(form.game.N2.enabled);
    EXPECT_EQ(form.game.Label3.caption, "　　　　　　　時間切れまであと41秒ですよん");

    // A cleared match whose score takes the top place.
    form.game.state.Table(ScoreTable::Solo).Entries = {"0", "0", "0"};
    for (TCritter& c : form.game.state.Critters) c.Dead = true;
    form.game.state.Caught = form.game.state.CritterCount();
    form.DXTimer1Timer();
    ASSERT_TRUE(form.game.state.Table(ScoreTable::Solo).RecordMade);
    EXPECT_EQ(form.game.alranking1.color, clYellow);
    form.ShortcutCtrlZ();
    EXPECT_EQ(form.game.alranking1.color, clYellow);
    form.DXTimer1Timer();
    EXPECT_EQ(form.game.alranking1.color, clBtnFace);
    EXPECT_TRUE(form.game.hand2.visible);
}

TEST_F(FrameTest, PointerOverAnItemHoldsTheHighlightAgainstTheKeys) {
    platform.cursor = {100, 40 + 260};  // the pointer on item 3
    form.DXTimer1Timer();
    ASSERT_EQ(form.game.state.MenuCursor, 3);
    platform.keys[Key::Up] = true;
    form.DXTimer1Timer();
    EXPECT_EQ(form.game.state.MenuCursor, 3);
}

TEST_F(FrameTest, ScaredCritterRunsFromThePlayerFrameAfterFrame) {
    form.DXTimer1Timer();
    form.DXDraw1MouseDown(0, 10, 30);  // item 1
    ASSERT_EQ(form.game.state.mode, Mode::Solo);
    // The rest of the herd far off in a corner; critter 0 right beside the player.
    for (TCritter& c : form.game.state.Critters) {
        c.X = 600;
        c.Y = 400;
    }
    TCritter& near = form.game.state.Critters[0];
    near.X = form.game.state.PlayerX + 45;
    near.Y = form.game.state.PlayerY;
    const int startX = near.X;
    // The flight built up in one frame's pass moves it early in the next.
    for (int frame = 0; frame < 3; ++frame) form.DXTimer1Timer();
    EXPECT_TRUE(near.Scared);
    EXPECT_GT(near.X, startX + 3);
    EXPECT_EQ(near.Y, form.game.state.PlayerY);
}

}  // namespace
}  // namespace pekorin
