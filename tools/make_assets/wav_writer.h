#pragma once

#include <cstdint>
#include <vector>

namespace art {

// A RIFF WAVE file holding only "fmt " (mono, 16-bit PCM) and "data".
std::vector<uint8_t> encodeWav(int sampleRate, const std::vector<int16_t>& samples);

}  // namespace art
