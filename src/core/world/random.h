// The game's one source of chance. Seeded once at start-up; the same seed and the
// same inputs give the same match.
#pragma once

#include <cstdint>
#include <random>

namespace pekorin {

class Random {
  public:
    void Seed(uint32_t seed) {
        seed_ = seed;
        draws_ = 0;
        engine_.seed(seed);
    }
    // A whole number from 0 to n - 1; n must be positive.
    int32_t Below(int32_t n) {
        ++draws_;
        return static_cast<int32_t>(engine_() % static_cast<uint32_t>(n));
    }

    // The generator's place as the seed and the draws since: the same on every machine,
    // whatever its standard library writes for the engine's own state.
    uint32_t SeedUsed() const { return seed_; }
    uint64_t Draws() const { return draws_; }
    void Restore(uint32_t seed, uint64_t draws) {
        Seed(seed);
        engine_.discard(draws);
        draws_ = draws;
    }

    bool operator==(const Random& other) const {
        return seed_ == other.seed_ && draws_ == other.draws_;
    }

  private:
    std::mt19937 engine_;
    uint32_t seed_ = std::mt19937::default_seed;
    uint64_t draws_ = 0;
};

}  // namespace pekorin
