/*
 * Works the title menu from keys, game pads and the mouse. The inputs meet in MenuCursor, which
 * keys and sticks step and hovering sets, and in ChooseMode, which sizes the critter table and
 * resets the match. MenuKeyReleased keeps a held key or stick to one step: MoveOrChoose clears it,
 * and RearmMenuLatch has to set it again, once the inputs are at rest, before the next step.
 */
#include "input/menu.h"

#include <functional>

#include "game/draw_frame.h"
#include "game/form.h"
#include "kumade/kumade.h"
#include "world/reset_match.h"

namespace pekorin {

namespace {

struct MenuItemPlace {
    int item;
    int top;  // of the item's box, also where its picture is drawn
    const char* picture;
    const char* comment;
    int commentX, commentY;
};

constexpr int kItemLeft = 0;
constexpr int kItemWidth = 280;
constexpr int kItemHeight = 97;

// The picture names do not follow the menu's order: item 1 shows "メニュー2" and item 2
// shows "メニュー1".
constexpr MenuItemPlace kItems[] = {
    {1, 20, "メニュー2", "メニュー影1", 265, -1},
    {2, 137, "メニュー1", "メニュー影2", 265, 126},
    {3, 254, "メニュー3", "メニュー影3", 265, 243},
};

// There is no range check, so callers pass 1 to 3. The entries of kItems must stay in number
// order, as item 2 is simply index 1.
const MenuItemPlace& Item(int item) {
    return kItems[item - 1];
}

bool Hits(const MenuItemPlace& place, int x, int y, int size) {
    return atari(x, y, size, size, kItemLeft, place.top, kItemWidth, kItemHeight) != 0;
}

constexpr int kHoverBox = 10;
constexpr int kClickBox = 15;

// One device's way of working the menu; each test reads its input when it is made.
struct MenuInputs {
    std::function<bool()> down, up, enter;
};

// Down is tested first and spends the latch, so Up in the same call does nothing. At item 3 Down
// still spends it, though the cursor stays. Enter has no latch, and a cursor of 0 chooses nothing.
void MoveOrChoose(TForm1& form, const MenuInputs& in) {
    GameState& s = form.state;
    if (in.down() && s.MenuKeyReleased) {
        if (s.MenuCursor < 3) ++s.MenuCursor;
        s.MenuKeyReleased = false;
    }
    if (in.up() && s.MenuKeyReleased) {
        if (s.MenuCursor > 1) --s.MenuCursor;
        s.MenuKeyReleased = false;
    }
    if (in.enter() && s.MenuCursor >= 1) ChooseMode(form, s.MenuCursor);
}

constexpr uint32_t kButton2 = 2;

// The tests hold references, so the axis and the info must outlive them.
MenuInputs PadInputs(const int32_t& padY, const TJoyInfo& info) {
    return {[&padY] { return padY == 1; }, [&padY] { return padY == -1; },
            [&info] { return (info.wButtons & kButton2) != 0; }};
}

}  // namespace

void RearmMenuLatch(TForm1& form) {
    GameState& s = form.state;
    Platform& p = form.platform;
    const auto keysUp = [&] { return !p.KeyDown(Key::Up) && !p.KeyDown(Key::Down); };
    // Stays false for a device pair not listed below, which leaves the latch as it was.
    bool released = false;
    if (s.P2Device == -1 && s.P1Device == -1) {
        released = keysUp();
    } else if (s.P2Device == -1 && s.P1Device == 1) {
        released = s.Pad1Y == 0 && keysUp();
    } else if (s.P2Device == 1 && s.P1Device == -1) {
        released = s.Pad2Y == 0;
    } else if (s.P2Device == 1 && s.P1Device == 1) {
        released = s.Pad1Y == 0 && s.Pad2Y == 0;
    }
    if (released) s.MenuKeyReleased = true;
}

void MoveOrChooseByDevices(TForm1& form) {
    GameState& s = form.state;
    Platform& p = form.platform;
    if (s.OnTitle() && s.P2Device == -1) {
        MoveOrChoose(form,
                     {[&p] { return p.KeyDown(Key::Down); }, [&p] { return p.KeyDown(Key::Up); },
                      [&p] { return p.KeyDown(Key::Enter); }});
    }
    // OnTitle is asked again because the device before may have started a match; without it a
    // second device could choose again and reset that match.
    if (s.OnTitle() && s.P1Device == 1) MoveOrChoose(form, PadInputs(s.Pad1Y, s.Pad1Info));
    if (s.OnTitle() && s.P2Device == 1) MoveOrChoose(form, PadInputs(s.Pad2Y, s.Pad2Info));
}

void HoverMenu(TForm1& form) {
    GameState& s = form.state;
    const int x = s.CursorPos.x - form.DXDraw1.left;
    const int y = s.CursorPos.y - form.DXDraw1.top;
    for (const MenuItemPlace& place : kItems)
        if (Hits(place, x, y, kHoverBox)) s.MenuCursor = place.item;
}

void ClickMenu(TForm1& form, int x, int y) {
    for (int item : {2, 1, 3}) {
        if (Hits(Item(item), x, y, kClickBox) && form.state.OnTitle()) {
            ChooseMode(form, item);
            return;
        }
    }
}

void ChooseMode(TForm1& form, int item) {
    GameState& s = form.state;
    const Mode mode = ModeOfMenuItem(item);
    if (mode == Mode::Title) return;
    s.mode = mode;
    // Read after the mode is set, so that the count is the new mode's. A 0 leaves it to the
    // player: with CritterSetting 30 the table gets 30 records.
    const int32_t fixed = s.Rules().fixedCritters;
    const int32_t length = fixed != 0 ? fixed : s.CritterSetting;
    // Records that fit keep their speed and velocity; new ones start as zero records.
    s.Critters.resize(static_cast<size_t>(length < 0 ? 0 : length));
    ResetMatch(form);
}

void BackToTitle(TForm1& form) {
    GameState& s = form.state;
    if (s.OnTitle()) return;
    s.mode = Mode::Title;
    // The table keeps its length: the last match's critters run about on the title.
    ResetMatch(form);
}

void DrawMenu(TForm1& form) {
    const int cursor = form.state.MenuCursor;
    if (!form.platform.KeyDown(Key::LButton) && cursor >= 1 && cursor <= 3) {
        const MenuItemPlace& place = Item(cursor);
        // Drawn before the pictures: it starts at 265, inside the item box that ends at 280, so
        // the order decides what lies on top there.
        DrawNamed(form, "DXMENU", place.comment, place.commentX, place.commentY);
    }
    for (int item : {2, 1, 3}) {
        const MenuItemPlace& place = Item(item);
        DrawNamed(form, "DXMENU", place.picture, kItemLeft, place.top);
    }
}

}  // namespace pekorin
