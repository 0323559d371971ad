// Who a player is on a record board, as the game keeps it in its settings: a name shown
// there and a secret key that tells the board the entries are one player's. The board has
// the last word on a name (it normalises it); these checks only keep a typing error from
// being sent.
#pragma once

#include <cstddef>
#include <string_view>

#include "os/result.h"

namespace pekorin {

// The player key's length in bytes; settings.ini keeps it as twice as many hex digits.
inline constexpr size_t kPlayerKeyBytes = 32;
inline constexpr size_t kLongestBoardName = 16;

// Whether a text is a player key as the game makes them: lowercase hex of kPlayerKeyBytes.
bool IsMadePlayerKey(std::string_view text);

// A display name the board takes: 1 to 16 characters of valid UTF-8, no control
// characters; else what would do.
Result<> CheckBoardName(std::string_view name);

}  // namespace pekorin
