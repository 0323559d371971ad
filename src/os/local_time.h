// The wall clock as the player's calendar shows it, for names of files they keep.
#pragma once

#include <ctime>

namespace pekorin {

// The local time of `when`, safe to call from any thread.
std::tm LocalTime(std::time_t when);

}  // namespace pekorin
