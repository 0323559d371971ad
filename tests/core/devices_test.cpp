/*
 * Feeds pad positions, held keys and device choices to the input code and checks the directions
 * that reach the herd. PollPads turns raw stick positions into -1, 0 or 1 for each axis;
 * SendHerdCommand then combines those with the herd keys and writes the result into the critters'
 * direction flags. A device value of 1 selects the pad and -1 the mouse. The tests run each stage
 * alone and set its input by hand, so a failure points at one stage.
 */
#include "input/devices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"

namespace pekorin {
namespace {

using testing::TestForm;

TEST(Devices, StickPositionsTurnIntoDirectionsAtFifteenPercent) {
    struct Case {
        uint32_t position;
        int direction;
    };
    // 15 percent of 65535 is 9830.25, so 9830 still reads as -1 and 9831 as 0; the upper bound
    // lies at 55704.75, between 55704 and 55705.
    const Case cases[] = {{0, -1},    {9830, -1}, {9831, 0}, {32767, 0},
                          {55704, 0}, {55705, 1}, {65535, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        TestForm t;
        t.s.P1Device = 1;
        t.s.P2Device = 1;
        // The position goes to pad 1's X and pad 2's Y while the other axis stays centred, so
        // mixing up pads or axes would fail.
        t.ConnectPad(1, {c.position, 32767, 0});
        t.ConnectPad(2, {32767, c.position, 2});
        PollPads(t.form.game.state, t.form.io);
        EXPECT_EQ(t.s.Pad1X, c.direction);
        EXPECT_EQ(t.s.Pad1Y, 0);
        EXPECT_EQ(t.s.Pad2X, 0);
        EXPECT_EQ(t.s.Pad2Y, c.direction);
        EXPECT_EQ(t.s.Pad2Info.wButtons, 2u);
    }
}

TEST(Devices, MissingPadReadsAsCentredAndUnselectedPadKeepsItsLastDirection) {
    TestForm t;
    // Pad 1 is selected but never connected, so its stale directions and buttons must drop to 0.
    t.s.P1Device = 1;
    t.s.P2Device = -1;
    t.s.Pad1X = -1;
    t.s.Pad1Y = 1;
    t.s.Pad1Info.wButtons = 2;
    t.s.Pad2X = 1;
    // Both axes at 0 would read as -1, yet pad 2 is not selected, so the 1 set above must survive.
    t.ConnectPad(2, {0, 0, 0});
    PollPads(t.form.game.state, t.form.io);
    EXPECT_EQ(t.s.Pad1X, 0);
    EXPECT_EQ(t.s.Pad1Y, 0);
    EXPECT_EQ(t.s.Pad1Info.wButtons, 0u);
    EXPECT_EQ(t.s.Pad2X, 1);
    EXPECT_EQ(t.s.Pad2Y, 0);
}

std::string HeldWord(const TCritter& c) {
    std::string word;
    if (c.Up) word += "U";
    if (c.Down) word += "D";
    if (c.Left) word += "L";
    if (c.Right) word += "R";
    return word.empty() ? "-" : word;
}

TEST(Devices, PadOneSendsTheFirstMatchingHerdWord) {
    struct Case {
        int padX, padY;
        // The order is up, down, left, right: with the third false, a stick at -1, -1 gives only
        // U.
        TCanMove can;
        const char* held;  // what a live critter then holds
    };
    const TCanMove all{true, true, true, true};
    const Case cases[] = {
        {-1, -1, all, "UL"},
        {1, -1, all, "UR"},
        {-1, 1, all, "DL"},
        {1, 1, all, "DR"},
        {0, -1, all, "U"},
        {0, 1, all, "D"},
        {-1, 0, all, "L"},
        {1, 0, all, "R"},
        {0, 0, all, "-"},
        {-1, -1, {true, true, false, true}, "U"},
        {1, 1, {true, false, true, true}, "R"},
        // Before the first match nothing may move, so the pad only stops the herd.
        {-1, -1, {}, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.padX << "," << c.padY << " " << c.held);
        TestForm t;
        t.s.P1Device = 1;
        t.s.Pad1X = c.padX;
        t.s.Pad1Y = c.padY;
        t.s.PlayerCanMove = c.can;
        t.s.Critters.resize(1);
        // Flags are set beforehand so that the command has to replace the old directions and clear
        // Rescuing, even with the stick centred.
        t.s.Critters[0].Down = t.s.Critters[0].Right = t.s.Critters[0].Rescuing = true;
        SendHerdCommand(t.form.game.state, t.form.game.held, t.form.game.lastFrame);
        EXPECT_EQ(HeldWord(t.s.Critters[0]), c.held);
        EXPECT_FALSE(t.s.Critters[0].Rescuing);
    }
}

TEST(Devices, MouseForPlayerOneSendsNoHerdCommand) {
    TestForm t;
    t.s.P1Device = -1;
    // A leftover pad direction: with the mouse selected it must not reach the herd.
    t.s.Pad1X = 1;
    t.s.PlayerCanMove = {true, true, true, true};
    t.s.Critters.resize(1);
    t.s.Critters[0].Up = true;
    SendHerdCommand(t.form.game.state, t.form.game.held, t.form.game.lastFrame);
    EXPECT_EQ(HeldWord(t.s.Critters[0]), "U");
}

TEST(Devices, HerdKeysSteerTheHerdOnlyInATwoPlayerMatch) {
    using K = Key;
    struct Case {
        const char* name;
        Mode mode;
        int p1Device;
        int padX, padY;
        // Keys held in this frame and in the one before; the command needs both to tell a key just
        // let go, which stops the herd, from no key at all, which leaves it moving.
        std::vector<K> now, before;
        const char* held;  // what the critter holds after the command; it held "D" before
    };
    // Keys and stick are merged axis by axis. With the stick at 1, 1 and HerdLeft held, the key
    // decides left and the stick still gives down, hence DL.
    const Case cases[] = {
        {"keys on the mouse", Mode::Versus, -1, 0, 0, {K::HerdUp, K::HerdLeft}, {}, "UL"},
        {"opposite keys cancel", Mode::Versus, -1, 0, 0, {K::HerdLeft, K::HerdRight}, {}, "-"},
        {"the last key let go stops", Mode::Versus, -1, 0, 0, {}, {K::HerdRight}, "-"},
        {"no key ever: as before", Mode::Versus, -1, 0, 0, {}, {}, "D"},
        {"keys override the stick", Mode::Versus, 1, 1, 1, {K::HerdLeft}, {}, "DL"},
        {"the stick where no key", Mode::Versus, 1, 1, 0, {K::HerdUp}, {}, "UR"},
        {"alone in a match: no herd keys", Mode::Solo, -1, 0, 0, {K::HerdUp}, {}, "D"},
        {"alone on the pad: the herd takes no orders",
         Mode::Hundred,
         1,
         1,
         0,
         {K::HerdUp},
         {},
         "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm t;
        testing::EnterMode(t.s, c.mode);
        t.s.P1Device = c.p1Device;
        t.s.Pad1X = c.padX;
        t.s.Pad1Y = c.padY;
        t.s.PlayerCanMove = {true, true, true, true};
        t.s.Critters.resize(1);
        t.s.Critters[0].Down = true;
        for (K k : c.now) t.form.game.held.keys[static_cast<size_t>(k)] = true;
        for (K k : c.before) t.form.game.lastFrame.keys[static_cast<size_t>(k)] = true;
        SendHerdCommand(t.form.game.state, t.form.game.held, t.form.game.lastFrame);
        EXPECT_EQ(HeldWord(t.s.Critters[0]), c.held);
    }
}

TEST(Devices, ButtonsSwitchBetweenTheTwoDevices) {
    struct Case {
        int before, after;
        bool herdStopped;
    };
    // Going from pad to mouse releases the herd, because with the mouse and no key held no command
    // would come to stop it.
    const Case cases[] = {{-1, 1, false}, {1, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        TestForm t;
        testing::EnterMode(t.s, Mode::Versus);
        t.s.P1Device = c.before;
        t.s.P2Device = c.before;
        t.s.Critters.resize(2);
        for (TCritter& k : t.s.Critters) k.Left = true;
        ToggleP1Device(t.form.game.state);
        ToggleP2Device(t.form.game.state);
        EXPECT_EQ(t.s.P1Device, c.after);
        EXPECT_EQ(t.s.P2Device, c.after);
        for (const TCritter& k : t.s.Critters) EXPECT_EQ(k.Left, !c.herdStopped);
    }
}

TEST(Devices, ArrowKeysPutTheTrackBarsBackToTheMiddleOnTheTitle) {
    struct Case {
        const char* name;
        bool title;
        Key key;
        bool held;
        int speed, critters;
    };
    // 3 and 6 are the middle positions; 5 and 9 are the values set before the call and mean that
    // nothing changed.
    const Case cases[] = {
        {"Down on the title", true, Key::Down, true, 3, 6},
        {"Left on the title", true, Key::Left, true, 3, 6},
        {"Enter on the title", true, Key::Enter, true, 5, 9},
        {"Down in a match", false, Key::Down, true, 5, 9},
        {"nothing held", true, Key::Down, false, 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm t;
        testing::EnterMode(t.s, c.title ? Mode::Title : Mode::Solo);
        t.s.SpeedBar = 5;
        t.s.CritterBar = 9;
        t.Hold(c.key, c.held);
        CentreTrackBarsOnArrows(t.form.game.state, t.form.io);
        EXPECT_EQ(t.s.SpeedBar, c.speed);
        EXPECT_EQ(t.s.CritterBar, c.critters);
    }
}

}  // namespace
}  // namespace pekorin
