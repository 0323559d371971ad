// Players have no account: a display name they choose and a player key, a random secret the
// game makes on its first submission and keeps in its settings. The board keeps the name and
// a hash of the key, nothing else.
#pragma once

#include <string>
#include <string_view>

#include "os/result.h"

namespace pekorin {

// The name as it is kept and shown: NFC-normalised UTF-8 of 1 to 16 characters (code
// points), none of them a control character, with no space at either end. Fails, saying
// why in words for the player, when the text is not valid UTF-8 or breaks a rule.
Result<std::string> NormalisePlayerName(std::string_view text);

// A player key: 16 to 128 characters of A-Z a-z 0-9 - _ (the game sends 43, base64url
// of 32 random bytes).
bool IsPlayerKey(std::string_view key);

// SHA-256 of the key in 64 hex digits. The key is random, not a password a person chose, so
// a plain hash already keeps it from anyone who reads the database.
std::string HashPlayerKey(std::string_view key);

}  // namespace pekorin
