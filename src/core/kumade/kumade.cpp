/*
 * Tests boxes for overlap and adds pushes to a velocity. Both steering rules share one helper and
 * differ only in the direction they pass it.
 */
#include "kumade/kumade.h"

namespace pekorin {

uint8_t atari(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
              int32_t h2) {
    // 64-bit sums: a box far out near the integer limits must not wrap into an overlap.
    const int64_t r1 = int64_t{x1} + w1, b1 = int64_t{y1} + h1;
    const int64_t r2 = int64_t{x2} + w2, b2 = int64_t{y2} + h2;
    // Strict comparisons: spans 0–10 and 10–20 miss, since 10 < 10 is false.
    return (x1 < r2 && x2 < r1 && y1 < b2 && y2 < b1) ? 1 : 0;
}

namespace {

void PushAlong(Extended& vx, Extended& vy, Extended dx, Extended dy, double amount) {
    const Extended length = Sqrt(dx * dx + dy * dy);
    // Coinciding points give no direction, and dividing by zero would spoil the velocity.
    if (length == 0) return;
    // An offset of (3, 4) has length 5, so amount 10 adds (6, 8).
    vx += dx / length * Extended(amount);
    vy += dy / length * Extended(amount);
}

}  // namespace

void going(Extended& vx, Extended& vy, int32_t x, int32_t y, int32_t targetX, int32_t targetY,
           double speed) {
    PushAlong(vx, vy, Extended(targetX) - x, Extended(targetY) - y, speed);
}

void nige(Extended& vx, Extended& vy, int32_t threatX, int32_t threatY, int32_t x, int32_t y,
          double strength) {
    PushAlong(vx, vy, Extended(x) - threatX, Extended(y) - threatY, strength);
}

}  // namespace pekorin
