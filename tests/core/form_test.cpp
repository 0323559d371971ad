#include "game/form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data_dir.h"
#include "fake_platform.h"
#include "game/step.h"
#include "input/menu.h"

namespace pekorin {
namespace {

using testing::FakePlatform;
using testing::TestForm;

// A fault inside a frame: a match's clock cannot be shown without a frame rate.
TEST(FrameFaults, AreReportedOnceEachAndEndTheMatch) {
    TestForm t;
    t.s.FramesPerSecond = 40;
    const auto faultyMatch = [&] {
        ChooseMode(t.form.game.state, t.form.io, 1);
        ASSERT_EQ(t.s.mode, Mode::Solo);
        t.s.FramesPerSecond = 0;
    };
    faultyMatch();
    for (int frame = 0; frame < 5; ++frame) t.form.RunFrame();
    EXPECT_EQ(t.platform.messages, std::vector<std::string>{"FramesPerSecond is 0"});
    EXPECT_EQ(t.s.mode, Mode::Title);
    // The frame that failed showed no picture; the title's frames after it did.
    EXPECT_EQ(t.platform.flips, 4);

    // The same fault in the next match ends it too, and is not told again.
    faultyMatch();
    t.form.RunFrame();
    EXPECT_EQ(t.s.mode, Mode::Title);
    EXPECT_EQ(t.platform.messages.size(), 1u);
}

TEST(ClickByName, RunsOnlyAVisibleEnabledButtonOrAnEnabledMenuItem) {
    struct Case {
        const char* what;
        const char* name;
        bool hidden, disabled, inMatch;
        bool known, backToTitle;
    };
    const Case cases[] = {
        {"the button in a match", "SpeedButton1", false, false, true, true, true},
        {"a hidden button", "SpeedButton1", true, false, true, true, false},
        {"a disabled button", "SpeedButton1", false, true, true, true, false},
        {"the menu item in a match", "N2", false, false, true, true, true},
        {"the menu item on the title", "N2", false, false, false, true, false},
        {"a label", "Label3", false, false, true, false, false},
        {"no control", "Nothing", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        TestForm t;
        if (c.inMatch) ChooseMode(t.form.game.state, t.form.io, 1);
        // N2 is enabled in a match, as the frame's title step leaves it.
        t.form.game.N2.enabled = c.inMatch;
        t.form.game.SpeedButton1.visible = !c.hidden;
        t.form.game.SpeedButton1.enabled = !c.disabled;
        EXPECT_EQ(t.form.ClickByName(c.name), c.known) << c.what;
        EXPECT_EQ(t.s.OnTitle(), c.backToTitle || !c.inMatch) << c.what;
    }

    TestForm pads;
    pads.s.P1Device = -1;
    pads.s.P2Device = -1;
    EXPECT_TRUE(pads.form.ClickByName("joybutton1"));
    EXPECT_TRUE(pads.form.ClickByName("joyButton2"));
    EXPECT_EQ(pads.s.P1Device, 1);
    EXPECT_EQ(pads.s.P2Device, 1);
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An installed game picks the player's own score file before start-up; every read and save
// must go there, and the shipped file beside the data must stay as it was.
TEST(ScoreFile, ChosenBeforeStartUpIsReadAndSavedInsteadOfTheOneBesideTheData) {
    const std::string data = testing::FreshDataDir("form-data");
    const std::string own = testing::FreshDataDir("form-own") + "Rank.txt";
    std::string mine = Slurp(own);
    const size_t top = mine.find("\r\n") + 2;  // the first value, after the heading line
    mine.replace(top, mine.find("\r\n", top) - top, "777");
    std::ofstream(own, std::ios::binary) << mine;
    const std::string shipped = Slurp(data + "Rank.txt");

    TestForm t(data);
    t.form.files.RankFile = own;
    t.form.FormCreate(1);
    EXPECT_EQ(t.form.files.RankFile, own);
    EXPECT_EQ(t.s.Table(ScoreTable::Hundred).Entries[0], "777");
    t.form.joybutton1Click();
    EXPECT_EQ(Slurp(own), mine.substr(0, mine.size() - 8) + "1\r\n-1\r\n");
    EXPECT_EQ(Slurp(data + "Rank.txt"), shipped);

    TestForm beside(data);
    beside.form.FormCreate(1);
    EXPECT_EQ(beside.form.files.RankFile, data + "Rank.txt");
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(std::filesystem::path(own).parent_path());
}

}  // namespace
}  // namespace pekorin

namespace pekorin {
namespace {

// The window paints the log's pictures when it is told to show the frame: they must be
// there by then.
struct PaintingPlatform : testing::FakePlatform {
    const TForm1* form = nullptr;
    std::vector<size_t> painted;
    void Flip() override {
        FakePlatform::Flip();
        painted.push_back(form->log.pictures.size());
    }
};

TEST(Host, AFrameIsShownWithItsPictures) {
    PaintingPlatform platform;
    TForm1 form(platform, "/nonexistent/");
    platform.form = &form;
    StartGame(form.game, 1);
    for (int frame = 0; frame < 3; ++frame) {
        form.RunFrame();
        const size_t drawn = form.log.pictures.size();
        form.log.Clear();
        ASSERT_EQ(platform.painted.size(), static_cast<size_t>(frame + 1));
        EXPECT_GT(drawn, 0u);
        EXPECT_EQ(platform.painted.back(), drawn);
    }
}

}  // namespace
}  // namespace pekorin
