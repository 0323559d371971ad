/*
 * Drives the title menu by keys, pads and pointer, then covers mouse presses, the ways back to the
 * title and the drawing. MenuFrame runs the three menu steps on state set by hand, and their order
 * decides the results: the latch is re-armed before the devices are read, and the pointer comes
 * last so that it wins over the keys. The other tests call single steps, ChooseMode, DrawMenu or
 * the form's handlers directly.
 */
#include "input/menu.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "game/labels.h"

namespace pekorin {
namespace {

using testing::TestForm;

struct TitleForm : TestForm {
    TitleForm() {
        testing::EnterMode(s, Mode::Title);
        // Mouse for player 1 and keyboard for player 2, so a pad takes part only where a test sets
        // a device to 1.
        s.P1Device = -1;
        s.P2Device = -1;
        s.CritterSetting = 6;
    }

    // Steps 3, 4 and 5 of a frame, with the cursor where the platform says it is.
    void MenuFrame() {
        // The pointer is kept both in the state and in the held input; both must name the same
        // point for the steps below.
        s.CursorPos = form.game.held.cursor = platform.Cursor();
        RearmMenuLatch(form.game.state, form.io);
        // A choice in an earlier frame may have left the title, and the device step belongs to the
        // title only.
        if (s.OnTitle()) MoveOrChooseByDevices(form.game.state, form.io);
        HoverMenu(form.game.state);
    }

    // Sets the key in the platform and in the held input too, because MenuFrame refreshes only the
    // cursor there, not the keys.
    void Hold(Key key, bool held = true) {
        platform.keys[key] = held;
        form.game.held.keys[static_cast<size_t>(key)] = held;
    }
};

TEST(TitleMenu, LatchIsReArmedOnlyWhenTheDevicesOfBothPlayersAreAtRest) {
    struct Case {
        const char* name;
        // Player 2's device comes first here, unlike in the tests below, so {-1, 1} means keyboard
        // and pad 1.
        int p2Device, p1Device;
        bool down;
        int pad1Y, pad2Y;
        bool rearmed;
    };
    // A pad that no player uses is ignored: in the first case both sticks read 1 and the latch is
    // still re-armed. A used stick holds it in either direction, -1 as well as 1.
    const Case cases[] = {
        {"keyboard and mouse, free", -1, -1, false, 1, 1, true},
        {"keyboard and mouse, Down held", -1, -1, true, 0, 0, false},
        {"keyboard and pad 1, free", -1, 1, false, 0, 1, true},
        {"keyboard and pad 1, stick held", -1, 1, false, -1, 0, false},
        {"pad 2 and mouse, free", 1, -1, false, 1, 0, true},
        {"pad 2 and mouse, stick held", 1, -1, false, 0, 1, false},
        // The keyboard works the menu whatever the devices, so its Down holds the latch too.
        {"pad 2 and mouse, Down held", 1, -1, true, 0, 0, false},
        {"both pads, free", 1, 1, false, 0, 0, true},
        {"both pads, pad 1 held", 1, 1, false, 1, 0, false},
        {"both pads, Down held", 1, 1, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleForm t;
        t.s.P1Device = c.p1Device;
        t.s.P2Device = c.p2Device;
        t.s.Pad1Y = c.pad1Y;
        t.s.Pad2Y = c.pad2Y;
        t.Hold(Key::Down, c.down);
        RearmMenuLatch(t.form.game.state, t.form.io);
        EXPECT_EQ(t.s.MenuKeyReleased, c.rearmed);
    }
}

TEST(TitleMenu, DownThenEnterInOneFrameChoosesTheFirstItem) {
    TitleForm t;
    t.MenuFrame();
    t.Hold(Key::Enter);
    t.MenuFrame();
    EXPECT_EQ(t.s.mode, Mode::Title) << "Enter with no item highlighted";
    t.Hold(Key::Enter, false);
    // This frame sees Enter up, so the Enter below is a new press and not one still held.
    t.MenuFrame();
    t.Hold(Key::Down);
    t.Hold(Key::Enter);
    // The cursor moves from 0 to 1 before the choice is looked at, so Enter finds item 1 in the
    // same frame.
    t.MenuFrame();
    EXPECT_EQ(t.s.mode, Mode::Solo);
    EXPECT_EQ(t.s.CritterCount(), 6);
}

TEST(TitleMenu, HeldDirectionMovesTheCursorOneItem) {
    struct Case {
        const char* name;
        int p1Device, p2Device;
    };
    const Case cases[] = {{"keyboard", -1, -1}, {"pad 1", 1, -1}, {"pad 2", -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleForm t;
        t.s.P1Device = c.p1Device;
        t.s.P2Device = c.p2Device;
        const auto down = [&](bool held) {
            if (c.p1Device == 1) t.s.Pad1Y = held ? 1 : 0;
            if (c.p2Device == 1) t.s.Pad2Y = held ? 1 : 0;
            // With pad 1 chosen, player 2 is still on the keyboard, so the stick and Down are held
            // together; the cursor must still move by one item, not two.
            if (c.p2Device == -1) t.Hold(Key::Down, held);
        };
        // A frame with nothing held re-arms the latch, so the first press counts.
        t.MenuFrame();
        down(true);
        // Only the first of the three frames moves the cursor; the next move needs a frame at
        // rest, which re-arms the latch.
        for (int frame = 0; frame < 3; ++frame) t.MenuFrame();
        EXPECT_EQ(t.s.MenuCursor, 1);
        down(false);
        t.MenuFrame();
        down(true);
        t.MenuFrame();
        EXPECT_EQ(t.s.MenuCursor, 2);
    }
}

TEST(TitleMenu, PadButtonTwoChooses) {
    TitleForm t;
    t.s.P2Device = 1;
    t.s.MenuCursor = 3;
    // wButtons is a bit mask: button 1 is the value 1 and button 2 the value 2.
    t.s.Pad2Info.wButtons = 1;  // button 1 does not choose
    t.MenuFrame();
    EXPECT_EQ(t.s.mode, Mode::Title);
    t.s.Pad2Info.wButtons = 2;
    t.MenuFrame();
    EXPECT_EQ(t.s.mode, Mode::Versus);
}

TEST(TitleMenu, PointerSetsTheCursorFromTheTrueSurfacePoint) {
    // The cursor is in client-area pixels; the surface starts 40 pixels down.
    struct Case {
        int x, y;
        int cursor;  // starting from 0
    };
    // The box runs down from the pointer: from surface y 120 it ends at 130, short of item 2 at
    // 137, while from 128 it ends at 138 and reaches it.
    const Case cases[] = {
        {100, 152, 1},  // surface y 112: the 10-pixel box reaches item 1 (ends at 116)
        {100, 160, 0},  // surface y 120: in the gap between items 1 and 2
        {100, 168, 2},  // surface y 128: the box reaches item 2 (starts at 137)
        {100, 340, 3}, {285, 340, 0},  // right of the items
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        TitleForm t;
        t.Point({c.x, c.y});
        t.MenuFrame();
        EXPECT_EQ(t.s.MenuCursor, c.cursor);
    }
}

TEST(TitleMenu, PointerOverAnItemWinsOverTheKeys) {
    struct Case {
        int pointerY;  // client-area y over the item
        Key key;       // a key that would move the cursor off it
        int item;
    };
    const Case cases[] = {{340, Key::Up, 3}, {100, Key::Down, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TitleForm t;
        t.Point({100, c.pointerY});
        // Puts the cursor on the item and arms the latch while no key is held. The three steps are
        // then called one by one to see the cursor between them: Up takes it from 3 to 2, and the
        // hover step puts it back to 3.
        t.MenuFrame();
        ASSERT_EQ(t.s.MenuCursor, c.item);
        t.Hold(c.key);
        RearmMenuLatch(t.form.game.state, t.form.io);
        MoveOrChooseByDevices(t.form.game.state, t.form.io);
        EXPECT_NE(t.s.MenuCursor, c.item) << "the key moves the cursor first";
        HoverMenu(t.form.game.state);
        EXPECT_EQ(t.s.MenuCursor, c.item);
    }
}

TEST(TitleMenu, PressReachingAnItemChoosesIt) {
    struct Case {
        int button;
        int x, y;
        bool title;
        int chosen;  // 0 = none
    };
    // Presses come in surface pixels, without the 40 of the client area. The press box reaches
    // further down than the hover box: item 3 starts at 254, so a press at 240 still gets it and
    // one at 239 does not.
    const Case cases[] = {
        {1, 100, 125, true, 2},  // between items 1 and 2: the press box reaches item 2
        {1, 100, 110, true, 1}, {3, 100, 300, true, 3},  // any button
        {1, 100, 240, true, 3},                          // 14 pixels above item 3
        {1, 100, 239, true, 0}, {1, 290, 300, true, 0}, {1, 100, 300, false, 0},  // during a match
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " button " << c.button);
        TitleForm t;
        if (!c.title) testing::EnterMode(t.s, Mode::Solo);
        t.form.DXDraw1MouseDown(c.button, c.x, c.y);
        // Indexed by the item chosen; 0 stands for no choice, which leaves the title up.
        const Mode chosen[] = {Mode::Title, Mode::Solo, Mode::Hundred, Mode::Versus};
        EXPECT_EQ(t.s.mode, c.title ? chosen[c.chosen] : Mode::Solo);
    }
}

TEST(TitleMenu, ChoosingSetsTheModeAndTheTableLength) {
    struct Case {
        int item;
        Mode mode;
        // The flags the trace shows for the mode.
        bool versus, solo, hundred, title;
        int length;
    };
    // The hundred-critter match counts as solo play too, so two flags are set. Item 4 does not
    // exist: the mode and the five critters stay as they were.
    const Case cases[] = {
        {1, Mode::Solo, false, true, false, false, 2},
        {2, Mode::Hundred, false, true, true, false, 100},
        {3, Mode::Versus, true, false, false, false, 2},
        {4, Mode::Title, false, false, false, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TitleForm t;
        t.s.CritterSetting = 2;
        // Five differs from both 2 and 100, so the length shows whether the choice resized the
        // table.
        t.s.Critters.resize(5);
        ChooseMode(t.form.game.state, t.form.io, c.item);
        EXPECT_EQ(t.s.mode, c.mode);
        const ModeFlags flags = FlagsOf(t.s.mode);
        EXPECT_EQ(flags.versusPlay, c.versus);
        EXPECT_EQ(flags.soloPlay, c.solo);
        EXPECT_EQ(flags.hundredPlay, c.hundred);
        EXPECT_EQ(flags.titleShown, c.title);
        EXPECT_EQ(t.s.CritterCount(), c.length);
    }
}

// Choosing a mode resizes the table without clearing it: the first six keep speed, flee strength
// and velocity, and the 94 added ones start at zero. Dead flags are cleared and positions set anew
// for all hundred.
TEST(TitleMenu, HundredAfterASixCritterMatchKeepsTheOldRecordsAndAddsZeroOnes) {
    TitleForm t;
    t.s.Critters.resize(6);
    for (int i = 0; i < 6; ++i) {
        TCritter& k = t.s.Critters[i];
        k.Speed = 4.2;
        k.FleeStrength = 3;
        // Multiples of 0.25 are exact in binary, so the comparison below can be exact as well.
        k.VX = 0.25 * i;
        k.VY = -0.5;
        k.Dead = true;
    }
    ChooseMode(t.form.game.state, t.form.io, 2);
    ASSERT_EQ(t.s.CritterCount(), 100);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        const TCritter& k = t.s.Critters[i];
        const bool old = i < 6;
        EXPECT_EQ(k.Speed, old ? 4.2 : 0.0);
        EXPECT_EQ(k.FleeStrength, old ? 3 : 0);
        EXPECT_EQ(k.VX, old ? 0.25 * i : 0.0);
        EXPECT_EQ(k.VY, old ? -0.5 : 0.0);
        EXPECT_FALSE(k.Dead);
        EXPECT_GE(k.X, 250);
        EXPECT_LE(k.X, 549);
        EXPECT_GE(k.Y, 200);
        EXPECT_LE(k.Y, 399);
    }
}

TEST(TitleMenu, CtrlZReturnsToTheTitleOnlyFromAMatch) {
    for (bool inMatch : {false, true}) {
        SCOPED_TRACE(inMatch ? "match" : "title");
        TitleForm t;
        testing::EnterMode(t.s, inMatch ? Mode::Hundred : Mode::Title);
        t.s.Critters.resize(4);
        t.s.MenuCursor = 2;
        t.s.PlayerX = 20;
        // Brings the controls in line with the mode before the shortcut arrives; N2, for one, is
        // enabled in a match and disabled on the title.
        ShowControls(t.form.game);  // step 10 of the last frame
        t.form.ShortcutCtrlZ();
        EXPECT_EQ(t.s.mode, Mode::Title);
        // Leaving a match resets the cursor to 0 and the player to x 375; on the title the 2 and
        // the 20 set above must survive.
        EXPECT_EQ(t.s.MenuCursor, inMatch ? 0 : 2);
        EXPECT_EQ(t.s.PlayerX, inMatch ? 375 : 20);
        // The table keeps its length on the way back to the title.
        EXPECT_EQ(t.s.CritterCount(), 4);
    }
}

TEST(TitleMenu, BackButtonOnTheTitleChangesNothing) {
    TitleForm t;
    t.s.MenuCursor = 1;
    // A reset would put 375 here and 0 in the cursor, so both values would give it away.
    t.s.PlayerX = 20;
    t.form.SpeedButton1Click();
    EXPECT_EQ(t.s.mode, Mode::Title);
    EXPECT_EQ(t.s.MenuCursor, 1);
    EXPECT_EQ(t.s.PlayerX, 20);
}

// The comment picture of the highlighted item goes under the three item pictures, and
// none shows while the left button is held.
TEST(MenuDrawing, CommentUnderTheItemsUnlessTheLeftButtonIsHeld) {
    struct Case {
        int cursor;
        bool leftHeld;
        std::vector<std::string> drawn;
    };
    const std::vector<std::string> items = {"メニュー1", "メニュー2", "メニュー3"};
    // The comment picture comes first in the list because what is drawn later covers it, and the
    // comparison checks the order too.
    auto with = [&](const char* comment) {
        std::vector<std::string> v{comment};
        v.insert(v.end(), items.begin(), items.end());
        return v;
    };
    const Case cases[] = {
        {0, false, items},
        {1, false, with("メニュー影1")},
        {2, false, with("メニュー影2")},
        {3, false, with("メニュー影3")},
        {2, true, items},
    };
    for (const Case& c : cases) {
        TestForm t;
        t.s.MenuCursor = c.cursor;
        t.Hold(Key::LButton, c.leftHeld);
        // Only the menu is drawn, on a fresh form for each case, so the log holds no pictures from
        // other drawing steps.
        DrawMenu(t.form.game.state, t.form.io);
        EXPECT_EQ(testing::DrawnNames(t.form.log.pictures), c.drawn) << "cursor " << c.cursor;
    }
}

}  // namespace
}  // namespace pekorin
