// The game's one source of chance. Seeded once at start-up; the same seed and the
// same inputs give the same match.
#pragma once

#include <cstdint>
#include <random>

namespace pekorin {

class Random {
  public:
    void Seed(uint32_t seed) { engine_.seed(seed); }
    // A whole number from 0 to n - 1; n must be positive.
    int32_t Below(int32_t n) { return static_cast<int32_t>(engine_() % static_cast<uint32_t>(n)); }

  private:
    std::mt19937 engine_;
};

}  // namespace pekorin
