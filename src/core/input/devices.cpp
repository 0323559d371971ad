#include "input/devices.h"

#include "world/motion.h"

namespace pekorin {

namespace {

// The outer 15 % of the stick's travel at either end counts as a push. The limits are
// single precision; the axis is widened before the comparison. A double holds both the
// axis and the limits exactly, so it compares them as any wider type would.
constexpr float kPushedLow = 9830.25f;
constexpr float kPushedHigh = 55704.75f;

int32_t AxisDirection(uint32_t position) {
    const double p = position;
    if (p < kPushedLow) return -1;
    if (p > kPushedHigh) return 1;
    return 0;
}

// A pad that is missing or fails to answer reads as centred with no button held, so that
// a pulled cable never drives the herd or locks the menu.
void ReadOnePad(const HeldInput& platform, int pad, TJoyInfo& info, int32_t& x, int32_t& y) {
    TJoyInfo reading;
    if (!platform.ReadPad(pad, reading)) {
        info = TJoyInfo{32767, 32767, 0};
        x = 0;
        y = 0;
        return;
    }
    info = reading;
    x = AxisDirection(info.wXpos);
    y = AxisDirection(info.wYpos);
}

int32_t Middle(int32_t min, int32_t max) {
    return (max + min) / 2;
}

const char* HerdWord(const GameState& s, int32_t x, int32_t y) {
    const TCanMove& can = s.PlayerCanMove;
    const bool up = y == -1 && can.up;
    const bool down = y == 1 && can.down;
    const bool left = x == -1 && can.left;
    const bool right = x == 1 && can.right;
    if (up && left) return "左上";
    if (up && right) return "右上";
    if (down && left) return "左下";
    if (down && right) return "右下";
    if (up) return "上";
    if (down) return "下";
    if (left) return "左";
    if (right) return "右";
    return "stops";
}

// -1, 0 or 1 along one axis; both keys held cancel out.
int32_t KeyAxis(const HeldInput& input, Key towardsMin, Key towardsMax) {
    return (input.KeyDown(towardsMax) ? 1 : 0) - (input.KeyDown(towardsMin) ? 1 : 0);
}

bool AnyHerdKey(const HeldInput& input) {
    return input.KeyDown(Key::HerdUp) || input.KeyDown(Key::HerdDown) ||
           input.KeyDown(Key::HerdLeft) || input.KeyDown(Key::HerdRight);
}

// A key alone or the stick alone moves; both pointing the same way cancel out.
bool Pressed(bool key, bool stick) {
    return key != stick;
}

}  // namespace

void PollPads(GameState& s, Services& io) {
    if (s.P1Device == 1) ReadOnePad(io.input, 1, s.Pad1Info, s.Pad1X, s.Pad1Y);
    if (s.P2Device == 1) ReadOnePad(io.input, 2, s.Pad2Info, s.Pad2X, s.Pad2Y);
}

void ToggleP1Device(GameState& s) {
    if (s.P1Device == -1) {
        s.P1Device = 1;
    } else if (s.P1Device == 1) {
        s.P1Device = -1;
        // The mouse gives the herd no orders, so it must not keep walking the last one.
        SteerCritters(s, "stops", "all");
    }
}

void ToggleP2Device(GameState& s) {
    if (s.P2Device == -1) {
        s.P2Device = 1;
    } else if (s.P2Device == 1) {
        s.P2Device = -1;
    }
}

void CentreTrackBarsOnArrows(GameState& s, Services& io) {
    if (!s.OnTitle()) return;
    if (io.input.AnyArrowHeld()) s.SpeedBar = Middle(kSpeedBarMin, kSpeedBarMax);
    if (io.input.AnyArrowHeld()) s.CritterBar = Middle(kCritterBarMin, kCritterBarMax);
}

void SendHerdCommand(GameState& s, const HeldInput& now, const HeldInput& before) {
    // Only a two-player match takes orders for the herd; elsewhere the keys are no one's.
    const bool keys = s.Rules().herdSteered;
    const int32_t keyX = keys ? KeyAxis(now, Key::HerdLeft, Key::HerdRight) : 0;
    const int32_t keyY = keys ? KeyAxis(now, Key::HerdUp, Key::HerdDown) : 0;
    if (s.P1Device == 1) {
        SteerCritters(s, HerdWord(s, keyX ? keyX : s.Pad1X, keyY ? keyY : s.Pad1Y), "all");
        return;
    }
    if (!keys) return;
    if (AnyHerdKey(now) || AnyHerdKey(before)) SteerCritters(s, HerdWord(s, keyX, keyY), "all");
}

void WalkPlayer(GameState& s, Services& io) {
    const HeldInput& p = io.input;
    s.HoldTicks = s.HoldTicks + 1;
    if (Pressed(p.KeyDown(Key::Up), s.Pad2Y == -1) && s.PlayerCanMove.up) s.PlayerY -= s.PlayerStep;
    if (Pressed(p.KeyDown(Key::Down), s.Pad2Y == 1) && s.PlayerCanMove.down)
        s.PlayerY += s.PlayerStep;
    if (Pressed(p.KeyDown(Key::Left), s.Pad2X == -1) && s.PlayerCanMove.left)
        s.PlayerX -= s.PlayerStep;
    if (Pressed(p.KeyDown(Key::Right), s.Pad2X == 1) && s.PlayerCanMove.right)
        s.PlayerX += s.PlayerStep;
    // The acceleration starts again once player 2 has let every direction go; player 1's
    // device has no say in it.
    const bool padIdle = s.P2Device != 1 || (s.Pad2X == 0 && s.Pad2Y == 0);
    if (!p.AnyArrowHeld() && padIdle) s.HoldTicks = 1;
}

}  // namespace pekorin
