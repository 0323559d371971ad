#include "input/menu.h"

#include <functional>
#include <iterator>

#include "input/devices.h"
#include "kumade/kumade.h"
#include "machine/draw_list.h"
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

// A place for each item the modes' rows name, in the items' order. The picture names do
// not follow the menu's order: item 1 shows "メニュー2" and item 2 shows "メニュー1".
constexpr MenuItemPlace kItems[] = {
    {1, 20, "メニュー2", "メニュー影1", 265, -1},
    {2, 137, "メニュー1", "メニュー影2", 265, 126},
    {3, 254, "メニュー3", "メニュー影3", 265, 243},
};
constexpr int kItemCount = MenuItemCount();

// The items are painted in this order, and a click that lands where two boxes overlap goes
// to the one painted first.
constexpr int kPaintOrder[] = {2, 1, 3};

constexpr bool EveryItemPlaced() {
    constexpr size_t count = kItemCount;
    if (std::size(kItems) != count || std::size(kPaintOrder) != count) return false;
    for (int i = 0; i < kItemCount; ++i) {
        if (kItems[i].item != i + 1) return false;
        int painted = 0;
        for (int item : kPaintOrder)
            if (item == i + 1) ++painted;
        if (painted != 1) return false;
    }
    return true;
}
static_assert(EveryItemPlaced(),
              "every menu item needs one place, in order, and one turn to be painted");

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

void MoveOrChoose(GameState& s, Services& io, const MenuInputs& in) {
    if (in.down() && s.MenuKeyReleased) {
        if (s.MenuCursor < kItemCount) ++s.MenuCursor;
        s.MenuKeyReleased = false;
    }
    if (in.up() && s.MenuKeyReleased) {
        if (s.MenuCursor > 1) --s.MenuCursor;
        s.MenuKeyReleased = false;
    }
    if (in.enter() && s.MenuCursor >= 1) ChooseMode(s, io, s.MenuCursor);
}

// A confirm that has just left a match's end chooses nothing until it is let go.
MenuInputs PadInputs(const GameState& s, const int32_t& padY, const TJoyInfo& info) {
    return {[&padY] { return padY == 1; }, [&padY] { return padY == -1; },
            [&] { return (info.wButtons & kPadConfirm) != 0 && !s.ConfirmSwallowed; }};
}

}  // namespace

void RearmMenuLatch(GameState& s, Services& io) {
    const HeldInput& p = io.input;
    const auto keysUp = [&] { return !p.KeyDown(Key::Up) && !p.KeyDown(Key::Down); };
    // The keyboard works the menu whatever the devices are, so its keys must be let go too.
    bool released = false;
    if (s.P2Device == -1 && s.P1Device == -1) {
        released = keysUp();
    } else if (s.P2Device == -1 && s.P1Device == 1) {
        released = s.Pad1Y == 0 && keysUp();
    } else if (s.P2Device == 1 && s.P1Device == -1) {
        released = s.Pad2Y == 0 && keysUp();
    } else if (s.P2Device == 1 && s.P1Device == 1) {
        released = s.Pad1Y == 0 && s.Pad2Y == 0 && keysUp();
    }
    if (released) s.MenuKeyReleased = true;
}

void MoveOrChooseByDevices(GameState& s, Services& io) {
    const HeldInput& p = io.input;
    if (s.OnTitle()) {
        MoveOrChoose(s, io,
                     {[&p] { return p.KeyDown(Key::Down); }, [&p] { return p.KeyDown(Key::Up); },
                      [&] { return p.KeyDown(Key::Enter) && !s.ConfirmSwallowed; }});
    }
    if (s.OnTitle() && s.P1Device == 1) MoveOrChoose(s, io, PadInputs(s, s.Pad1Y, s.Pad1Info));
    if (s.OnTitle() && s.P2Device == 1) MoveOrChoose(s, io, PadInputs(s, s.Pad2Y, s.Pad2Info));
}

void HoverMenu(GameState& s) {
    const int x = s.CursorPos.x - kSurfaceLeft;
    const int y = s.CursorPos.y - kSurfaceTop;
    for (const MenuItemPlace& place : kItems)
        if (Hits(place, x, y, kHoverBox)) s.MenuCursor = place.item;
}

void ClickMenu(GameState& s, Services& io, int x, int y) {
    for (int item : kPaintOrder) {
        if (Hits(Item(item), x, y, kClickBox) && s.OnTitle()) {
            ChooseMode(s, io, item);
            return;
        }
    }
}

void ChooseMode(GameState& s, Services& io, int item) {
    const Mode mode = ModeOfMenuItem(item);
    if (mode == Mode::Title) return;
    s.mode = mode;
    const int32_t fixed = s.Rules().fixedCritters;
    const int32_t length = fixed != 0 ? fixed : s.CritterSetting;
    // Records that fit keep their speed and velocity; new ones start as zero records.
    s.Critters.resize(static_cast<size_t>(length < 0 ? 0 : length));
    ResetMatch(s, io.random);
}

void BackToTitle(GameState& s, Services& io) {
    if (s.OnTitle()) return;
    s.mode = Mode::Title;
    // The table keeps its length: the last match's critters run about on the title.
    ResetMatch(s, io.random);
}

void DrawMenu(const GameState& s, Services& io) {
    const int cursor = s.MenuCursor;
    if (!io.input.KeyDown(Key::LButton) && cursor >= 1 && cursor <= kItemCount) {
        const MenuItemPlace& place = Item(cursor);
        DrawNamed(io.out.pictures, "DXMENU", place.comment, place.commentX, place.commentY);
    }
    for (int item : kPaintOrder) {
        const MenuItemPlace& place = Item(item);
        DrawNamed(io.out.pictures, "DXMENU", place.picture, kItemLeft, place.top);
    }
}

}  // namespace pekorin
