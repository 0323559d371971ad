/*
 * Checks the platform that scripts drive in place of real devices: keys and pads keep the state
 * last set, the clock moves on with FrameDone, and music opens if its file is there. Each test
 * makes its own platform, so no state passes between them.
 */
#include "tape/scripted_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace pekorin {
namespace {

TEST(ScriptedPlatformTest, StartsWithNothingHeldOrConnected) {
    ScriptedPlatform p;
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter, Key::LButton})
        EXPECT_FALSE(p.KeyDown(k));
    const TPoint c = p.Cursor();
    EXPECT_TRUE(c.x < 0 && c.y < 0);
    TJoyInfo info;
    EXPECT_FALSE(p.ReadPad(1, info));
    EXPECT_FALSE(p.ReadPad(2, info));
    EXPECT_EQ(p.NowMs(), 0u);
}

TEST(ScriptedPlatformTest, InputsHoldUntilChanged) {
    ScriptedPlatform p;
    p.SetKey(Key::Left, true);
    p.SetKey(Key::LButton, true);
    p.SetKey(Key::LButton, false);
    EXPECT_TRUE(p.KeyDown(Key::Left));
    EXPECT_FALSE(p.KeyDown(Key::LButton));
    EXPECT_FALSE(p.KeyDown(Key::Right));

    p.SetPad(2, {100, 65535, 4});
    TJoyInfo info;
    EXPECT_FALSE(p.ReadPad(1, info));
    ASSERT_TRUE(p.ReadPad(2, info));
    EXPECT_EQ(info.wXpos, 100u);
    EXPECT_EQ(info.wYpos, 65535u);
    EXPECT_EQ(info.wButtons, 4u);
    // A number past the two pads reads as a pad that is not connected.
    EXPECT_FALSE(p.ReadPad(3, info));
    p.DisconnectPad(2);
    EXPECT_FALSE(p.ReadPad(2, info));

    p.FrameDone();
    p.FrameDone();
    // The clock counts frames and not real time: two frames make two ticks, however long the test
    // took.
    EXPECT_EQ(p.NowMs(), 2 * kTickMs);
}

TEST(ScriptedPlatformTest, MusicOpensOnlyAnExistingFile) {
    namespace fs = std::filesystem;
    // The process id in the name keeps two runs at the same time from sharing, and removing, one
    // file.
    const fs::path tune =
        fs::temp_directory_path() / ("pekorin_tune_" + std::to_string(getpid()) + ".mid");
    std::ofstream(tune) << "MThd";
    ScriptedPlatform p;
    EXPECT_TRUE(p.MusicOpen(tune.string()));
    fs::remove(tune);
    EXPECT_FALSE(p.MusicOpen(tune.string()));
    // A directory exists as well, but it is not a file to play, so existence alone is not enough.
    EXPECT_FALSE(p.MusicOpen(fs::temp_directory_path().string()));
}

}  // namespace
}  // namespace pekorin
