// The hit test and the two steering rules that every overlap and every push of the
// game goes through.
#pragma once

#include <cstdint>

#include "base/extended.h"

namespace pekorin {

// Nonzero when the two boxes (left, top, width, height) overlap. Boxes that only share
// an edge do not overlap: the right edge of a box is exclusive.
uint8_t atari(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
              int32_t h2);

// Adds Speed along the unit vector from (x, y) to (targetX, targetY) to the velocity.
// Does nothing when the two points coincide.
void going(Extended& vx, Extended& vy, int32_t x, int32_t y, int32_t targetX, int32_t targetY,
           double speed);

// Adds Strength along the unit vector from (threatX, threatY) to (x, y) to the velocity.
// Does nothing when the two points coincide.
void nige(Extended& vx, Extended& vy, int32_t threatX, int32_t threatY, int32_t x, int32_t y,
          double strength);

}  // namespace pekorin
