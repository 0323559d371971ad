#pragma once

#include <cstdint>
#include <vector>

namespace art {

// The sound effects, each exactly `samples` long at `sampleRate`.
std::vector<int16_t> deathCry(int variant, int sampleRate, int samples);
std::vector<int16_t> revivalChime(int sampleRate, int samples);

}  // namespace art
