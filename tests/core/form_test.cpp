#include "game/form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "data_dir.h"
#include "fake_platform.h"
#include "input/menu.h"

namespace pekorin {
namespace {

using testing::FakePlatform;
using testing::TestForm;

// A machine whose cursor cannot be read while `broken` holds a fault's text.
struct FaultyPlatform : FakePlatform {
    std::string broken;
    TPoint Cursor() override {
        if (!broken.empty()) throw std::runtime_error(broken);
        return FakePlatform::Cursor();
    }
};

struct FaultyForm {
    FaultyPlatform platform;
    TForm1 form{platform, "/nonexistent/"};
    FaultyForm() {
        form.RankingLabels = {&form.ranking1, &form.ranking2, &form.ranking3, &form.ranking4,
                              &form.ranking5, &form.ranking6, &form.ranking7, &form.ranking8,
                              &form.ranking9, &form.ranking10};
        form.random.Seed(1);
    }
};

TEST(FrameFaults, AreReportedOnceEachAndEndTheMatch) {
    FaultyForm t;
    ChooseMode(t.form.state, t.form.io, 1);
    ASSERT_EQ(t.form.state.mode, Mode::Solo);
    t.platform.broken = "the cursor is gone";
    for (int frame = 0; frame < 5; ++frame) t.form.RunFrame();
    EXPECT_EQ(t.platform.messages, std::vector<std::string>{"the cursor is gone"});
    EXPECT_EQ(t.form.state.mode, Mode::Title);

    // Another fault is news, and is told once too; a sound frame goes on as before.
    t.platform.broken = "the cursor is elsewhere";
    t.form.RunFrame();
    t.form.RunFrame();
    t.platform.broken.clear();
    t.form.RunFrame();
    EXPECT_EQ(t.platform.messages,
              (std::vector<std::string>{"the cursor is gone", "the cursor is elsewhere"}));
    EXPECT_EQ(t.platform.flips, 1);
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
        if (c.inMatch) ChooseMode(t.form.state, t.form.io, 1);
        // N2 is enabled in a match, as the frame's title step leaves it.
        t.form.N2.enabled = c.inMatch;
        t.form.SpeedButton1.visible = !c.hidden;
        t.form.SpeedButton1.enabled = !c.disabled;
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
    EXPECT_EQ(t.s.HundredTable[0], "777");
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
