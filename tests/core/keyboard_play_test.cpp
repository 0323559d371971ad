#include "game/keyboard_play.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "game/step.h"
#include "input/devices.h"
#include "input/menu.h"

namespace pekorin {
namespace {

using testing::TestForm;

// A one-player match whose six critters are all caught: over, and its end picture up.
struct EndedMatch : TestForm {
    EndedMatch() {
        StartGame(form.game, 5);
        ChooseMode(s, form.io, 1);
        for (TCritter& c : s.Critters) c.Dead = true;
        s.Caught = s.CritterCount();
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) form.RunFrame();
    }
    void Press(Key key) {
        Hold(key);
        form.RunFrame();
        Hold(key, false);
        form.RunFrame();
    }
};

TEST(KeyboardPlay, AMatchsEndGoesOnByKeyOrPadOnceItsPictureHasStood) {
    struct Case {
        const char* what;
        Key key;
        bool byPad;
        Mode after;
    };
    const Case cases[] = {
        {"Enter", Key::Enter, false, Mode::Title},
        {"Space", Key::Space, false, Mode::Title},
        {"R", Key::Restart, false, Mode::Solo},
        {"pad 2's button 2", Key::Up, true, Mode::Title},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndedMatch t;
        if (c.byPad) {
            t.s.P2Device = 1;
            t.ConnectPad(2, {32767, 32767, 0});
        }
        const auto press = [&] {
            if (!c.byPad) return t.Press(c.key);
            t.platform.pads[2].wButtons = kPadConfirm;
            t.form.RunFrame();
            t.platform.pads[2].wButtons = 0;
            t.form.RunFrame();
        };
        // Too soon: the picture stays.
        t.Frames(kEndPictureTicks - 5);
        press();
        EXPECT_EQ(t.s.mode, Mode::Solo);
        EXPECT_GT(t.s.EndTicks, 0);
        t.Frames(10);
        press();
        EXPECT_EQ(t.s.mode, c.after);
        // The same mode again starts a new match, not the one that ended.
        if (c.after == Mode::Solo) {
            EXPECT_EQ(t.s.Caught, 0);
            EXPECT_EQ(t.s.EndTicks, 0);
        }
    }
}

TEST(KeyboardPlay, AKeyHeldSinceTheMatchLeavesNothingAndTheTitleIgnoresTheConfirmStillHeld) {
    EndedMatch t;
    t.Hold(Key::Space);
    t.Frames(kEndPictureTicks + 20);
    EXPECT_EQ(t.s.mode, Mode::Solo);

    // Enter held past the title: the menu's cursor on an item chooses nothing until let go.
    t.Hold(Key::Enter);
    t.form.RunFrame();
    ASSERT_EQ(t.s.mode, Mode::Title);
    t.s.MenuCursor = 2;
    t.Frames(5);
    EXPECT_EQ(t.s.mode, Mode::Title);
    t.Hold(Key::Enter, false);
    t.form.RunFrame();
    t.Hold(Key::Enter);
    t.form.RunFrame();
    EXPECT_EQ(t.s.mode, Mode::Hundred);
}

TEST(KeyboardPlay, TheTrackBarsMoveOneStepAPressOnTheTitleOnly) {
    TestForm t;
    StartGame(t.form.game, 5);
    t.form.RunFrame();
    const int speed = t.form.game.hand2.position;
    const int critters = t.form.game.Hand1.position;
    struct Case {
        Key key;
        int speed, critters;
    };
    // Held for several frames, each press moves a bar once.
    for (const Case c : {Case{Key::SpeedUp, 1, 0}, Case{Key::SpeedDown, 0, 0},
                         Case{Key::MoreCritters, 0, 1}, Case{Key::FewerCritters, 0, 0}}) {
        t.Hold(c.key);
        for (int k = 0; k < 4; ++k) t.form.RunFrame();
        t.Hold(c.key, false);
        t.form.RunFrame();
        EXPECT_EQ(t.form.game.hand2.position, speed + c.speed);
        EXPECT_EQ(t.form.game.Hand1.position, critters + c.critters);
        EXPECT_EQ(t.s.SpeedBar, t.form.game.hand2.position);
    }
    // At the end of its range a bar stays.
    for (int k = 0; k < 12; ++k) {
        t.Hold(Key::MoreCritters);
        t.form.RunFrame();
        t.Hold(Key::MoreCritters, false);
        t.form.RunFrame();
    }
    EXPECT_EQ(t.form.game.Hand1.position, kCritterBarMax);
    // In a match the bars are hidden and keep still.
    ChooseMode(t.s, t.form.io, 1);
    t.Hold(Key::SpeedDown);
    t.form.RunFrame();
    EXPECT_EQ(t.form.game.hand2.position, speed);
}

TEST(KeyboardPlay, TheTitleMenuTakesTheKeyboardWhatTheDevicesAre) {
    TestForm t;
    StartGame(t.form.game, 5);
    t.s.P1Device = 1;
    t.s.P2Device = 1;
    t.form.RunFrame();
    t.Hold(Key::Down);
    t.form.RunFrame();
    EXPECT_EQ(t.s.MenuCursor, 1);
    t.Hold(Key::Down, false);
    t.Hold(Key::Enter);
    t.form.RunFrame();
    EXPECT_EQ(t.s.mode, Mode::Solo);
}

}  // namespace
}  // namespace pekorin
