#include "world/player.h"

#include <cstdint>

namespace pekorin {

namespace {

// A key alone or the stick alone moves; both pointing the same way cancel out.
bool Pressed(bool key, bool stick) {
    return key != stick;
}

}  // namespace

void StepFromHoldTicks(GameState& s) {
    s.PlayerStepExact = Sqrt(Extended(s.HoldTicks)) / 2;
    s.PlayerStep = Ceil(s.PlayerStepExact).ToInt32();
}

void CapHoldTicks(GameState& s) {
    const int64_t top = s.PlayerTopStep;
    const int64_t most = top * top * 4;
    if (most < s.HoldTicks) s.HoldTicks = static_cast<int32_t>(most);
}

void WalkPlayer(GameState& s, Services& io) {
    Platform& p = io.platform;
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
    if (!AnyArrowHeld(p) && padIdle) s.HoldTicks = 1;
}

}  // namespace pekorin
