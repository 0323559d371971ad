// The order of the frame's steps shows in what a frame reads of what earlier steps wrote.
#include <gtest/gtest.h>

#include "data_dir.h"
#include "fake_platform.h"

namespace pekorin {
namespace {

using testing::FakePlatform;

// The platform is declared before the form because the form is built on it and keeps using it:
// tests change the cursor and the keys between frames and the next frame sees them.
struct FrameTest : ::testing::Test {
    FakePlatform platform;
    TForm1 form{platform, testing::FreshDataDir("frame")};
    void SetUp() override { form.FormCreate(7); }
    const std::string& Score() const { return form.nowranking.caption; }
};

TEST_F(FrameTest, HundredMatchChosenByClickShowsTheOldTimeFirstThenItsOwn) {
    // The label shows what the frame before has left. The first match frame has no time to show,
    // and the second shows 799.
    form.DXTimer1Timer();
    form.DXDraw1MouseDown(0, 10, 150);  // between frames: item 2
    ASSERT_TRUE(form.state.HundredPlay);
    form.DXTimer1Timer();
    EXPECT_EQ(Score(), "ただいまのスコア");  // no match has run yet
    form.DXTimer1Timer();
    EXPECT_EQ(Score(), "ただいまのスコア799");
}

TEST_F(FrameTest, HundredMatchChosenByEnterLeavesTheLabelInItsFirstFrame) {
    // The pointer is 40 lower than the y that DXDraw1MouseDown takes for the same item.
    platform.cursor = {10, 40 + 150};  // the pointer on item 2
    form.DXTimer1Timer();
    ASSERT_EQ(form.state.MenuCursor, 2);
    platform.keys[Key::Enter] = true;
    form.DXTimer1Timer();
    ASSERT_TRUE(form.state.HundredPlay);
    EXPECT_EQ(Score(), "nowranking");
    EXPECT_EQ(form.state.Elapsed, 1) << "the choosing frame is the match's first tick";
    form.DXTimer1Timer();
    EXPECT_EQ(Score(), "ただいまのスコア799");
}

TEST_F(FrameTest, CtrlZRightAfterAChoiceMakesTheNextFrameATitleFrame) {
    platform.cursor = {10, 40 + 30};
    form.DXTimer1Timer();
    platform.keys[Key::Enter] = true;
    form.DXTimer1Timer();
    ASSERT_TRUE(form.state.SoloPlay);
    // Enter is let go so that the title frame cannot take it as another choice.
    platform.keys[Key::Enter] = false;
    form.ShortcutCtrlZ();
    EXPECT_TRUE(form.state.TitleShown);
    // From here the log holds only the next frame's music.
    form.log.Clear();
    form.DXTimer1Timer();
    EXPECT_TRUE(form.state.TitleShown);
    EXPECT_FALSE(form.N2.enabled);
    EXPECT_TRUE(form.hand2.visible);
    EXPECT_EQ(form.Label3.caption, "説明書読まんとお前んちの白アリが全員死ぬぞ");
    EXPECT_EQ(form.log.music, (std::vector<std::string>{"open bgm/menu.mid", "play"}));
}

}  // namespace
}  // namespace pekorin
