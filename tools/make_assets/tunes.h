#pragma once

#include <cstdint>
#include <vector>

namespace art {

// Background music as Standard MIDI Files; each loops on a bar line.
std::vector<uint8_t> menuTune();
std::vector<uint8_t> matchTune();
std::vector<uint8_t> hurryTune();

}  // namespace art
