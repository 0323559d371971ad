/*
 * Derives the step as half the square root of HoldTicks, and caps HoldTicks to match.
 */
#include "world/player.h"

#include <cstdint>

namespace pekorin {

void StepFromHoldTicks(GameState& s) {
    s.PlayerStepExact = Sqrt(Extended(s.HoldTicks)) / 2;
    s.PlayerStep = Ceil(s.PlayerStepExact).ToInt32();
}

void CapHoldTicks(GameState& s) {
    const int64_t top = s.PlayerTopStep;
    // Inverts that formula: a top step of 6 allows 144 ticks, as sqrt(144) / 2 = 6.
    const int64_t most = top * top * 4;
    if (most < s.HoldTicks) s.HoldTicks = static_cast<int32_t>(most);
}

}  // namespace pekorin
