// Long runs of every mode with random input: whatever the players do, the count of
// caught critters is the number of dead ones and stays within the table.
#include <gtest/gtest.h>

#include <random>

#include "data_dir.h"
#include "fake_platform.h"

namespace pekorin {
namespace {

using testing::FakePlatform;

int DeadCount(const GameState& s) {
    int dead = 0;
    for (const TCritter& c : s.Critters) dead += c.Dead ? 1 : 0;
    return dead;
}

struct ModeCase {
    const char* name;
    int item;
    int speed;
    int critters;
};

TEST(Invariant, CaughtEqualsTheDeadOverLongRandomRuns) {
    const ModeCase modes[] = {
        {"one player", 1, 5, 10}, {"hundred", 2, 3, 6}, {"two players", 3, 4, 8}};
    for (const ModeCase& mode : modes) {
        SCOPED_TRACE(mode.name);
        FakePlatform platform;
        TForm1 form(platform, testing::FreshDataDir("invariant"));
        form.FormCreate(1234);
        std::mt19937 chance(99);
        form.game.hand2.SetPosition(mode.speed);
        form.game.Hand1.SetPosition(mode.critters);
        form.game.state.P1Device = 1;  // pad 1 steers the herd in the two-player match
        platform.padConnected[1] = true;

        for (int round = 0; round < 3; ++round) {
            form.DXTimer1Timer();  // the title reads the track bars
            form.DXDraw1MouseDown(1, 10, 20 + 117 * (mode.item - 1) + 30);
            ASSERT_NE(form.game.state.mode, Mode::Title);
            for (int frame = 0; frame < 1800; ++frame) {
                if (frame % 7 == 0) {
                    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right})
                        platform.keys[k] = chance() % 3 == 0;
                    platform.pads[1] = {static_cast<uint32_t>(chance() % 65536),
                                        static_cast<uint32_t>(chance() % 65536), 0};
                }
                form.DXTimer1Timer();
                const GameState& s = form.game.state;
                ASSERT_EQ(s.Caught, DeadCount(s)) << "frame " << frame;
                ASSERT_GE(s.Caught, 0);
                ASSERT_LE(s.Caught, s.CritterCount());
                ASSERT_LE(s.Elapsed, s.TimeLimit + 1);
            }
            form.SpeedButton1Click();
            ASSERT_EQ(form.game.state.mode, Mode::Title);
            EXPECT_EQ(form.game.state.Caught, 0);
        }
        form.FormDestroy();
    }
}

}  // namespace
}  // namespace pekorin
