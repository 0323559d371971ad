// What the machine gives a frame: the changes of the keys, the cursor and the pads since
// the frame before, the presses and clicks on the window, and the clock the tunes run on.
// The game keeps the held part itself, so that a frame depends on the game and its input
// alone and a game restored from a snapshot goes on as the original did.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/game_state.h"

namespace pekorin {

// The game's clock ticks every 25 ms: one frame a tick, in the window and in a replay's
// counted time alike.
inline constexpr uint64_t kTickMs = 25;

enum class Key {
    Up,
    Down,
    Left,
    Right,
    Enter,
    LButton,
    // Play from the keyboard beyond the window's own controls: going on after a match
    // (Space, as Enter), the same mode again, and the two track bars.
    Space,
    Restart,
    SpeedDown,
    SpeedUp,
    FewerCritters,
    MoreCritters,
    // Player 1 steering the herd from the keyboard in a two-player match, so that two
    // players can share one keyboard.
    HerdUp,
    HerdDown,
    HerdLeft,
    HerdRight,
};
inline constexpr size_t kKeyCount = 16;

// Mouse buttons as the drawing surface's press handler numbers them.
inline constexpr int kMouseLeft = 0;
inline constexpr int kMouseRight = 1;
inline constexpr int kMouseMiddle = 2;

inline bool operator==(const TJoyInfo& a, const TJoyInfo& b) {
    return a.wXpos == b.wXpos && a.wYpos == b.wYpos && a.wButtons == b.wButtons;
}
inline bool operator==(const TPoint& a, const TPoint& b) {
    return a.x == b.x && a.y == b.y;
}

struct PadReading {
    bool connected = false;
    TJoyInfo info;

    bool operator==(const PadReading&) const = default;
};

// The keys, the cursor and the pads as the game last heard of them. A game starts as a
// script does: no key held, the cursor outside the window, no pad connected.
struct HeldInput {
    std::array<bool, kKeyCount> keys{};
    TPoint cursor{-1000, -1000};  // client-area pixels
    std::array<PadReading, 2> pads{};

    bool KeyDown(Key key) const { return keys[static_cast<size_t>(key)]; }
    bool AnyArrowHeld() const {
        return KeyDown(Key::Up) || KeyDown(Key::Down) || KeyDown(Key::Left) || KeyDown(Key::Right);
    }
    // Pad 1 or 2; false when it is missing.
    bool ReadPad(int pad, TJoyInfo& out) const;

    bool operator==(const HeldInput&) const = default;
};

// One thing the machine told the game, in the order it happened.
struct InputEvent {
    enum class Kind {
        Key,       // key, down
        Cursor,    // x, y: client-area pixels
        Pad,       // pad, info: the pad is connected and reads so
        PadOff,    // pad
        Press,     // button, x, y: a mouse button pressed on the drawing surface, surface pixels
        Click,     // target: SpeedButton1, joybutton1, joyButton2 or N2
        Shortcut,  // Ctrl+Z
        Track,     // target, position: a track bar dragged
    };
    Kind kind = Kind::Key;
    Key key = Key::Up;
    bool down = false;
    int x = 0;
    int y = 0;
    int button = kMouseLeft;
    int pad = 0;
    TJoyInfo info;
    std::string target;
    int position = 0;

    bool operator==(const InputEvent&) const = default;

    static InputEvent KeyChange(Key key, bool down);
    static InputEvent CursorAt(TPoint p);
    static InputEvent PadReads(int pad, const TJoyInfo& info);
    static InputEvent PadGone(int pad);
    static InputEvent SurfacePress(int button, int x, int y);
    static InputEvent ClickOn(std::string target);
    static InputEvent CtrlZ();
    static InputEvent TrackTo(std::string target, int position);
};

struct FrameInput {
    std::vector<InputEvent> events;
    // Milliseconds on the machine's clock: the tunes' positions run on it. A replay counts
    // it in frames, so that it hears the same positions however fast it runs.
    uint64_t nowMs = 0;
    // False for a tick that only takes the events (the window was inactive, or a handler
    // ran between frames).
    bool runFrame = true;
};

}  // namespace pekorin
