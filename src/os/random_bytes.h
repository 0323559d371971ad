// Secrets from the system's own source of random numbers (the record board's player key):
// never the game's seeded numbers, which anyone with a replay can play again.
#pragma once

#include <cstddef>
#include <string>

#include "os/result.h"

namespace pekorin {

// `count` bytes (at most 256) from the system's random source, or why there are none.
Result<std::string> SystemRandomBytes(size_t count);

}  // namespace pekorin
