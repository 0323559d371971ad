// A game as bytes and back, and the hash of its state: what seeking in a replay, a frame
// run again and the cross-machine proof rest on. The bytes are the same on every machine
// (little-endian, fixed widths, extended numbers by their bits) and begin with a format
// version; the reader takes no more than it was given and refuses a damaged snapshot with
// the reason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/game.h"
#include "os/result.h"

namespace pekorin {

// Raised whenever the fields' layout changes, so that an older snapshot is refused, not misread.
inline constexpr uint32_t kSnapshotVersion = 3;
// No game comes near it; a snapshot that claims more is refused unread.
inline constexpr size_t kLargestSnapshot = 16 << 20;

std::string SaveGame(const Game& game);
// Into a game started from the same data folder (the tunes' files are its own). On a
// refusal the game is left as it was.
Result<> LoadGame(Game& game, std::string_view bytes);
// 64 bits of FNV-1a over the snapshot's fields.
uint64_t StateHash(const Game& game);
// As the trace writes it: 16 hexadecimal digits.
std::string StateHashText(const Game& game);

}  // namespace pekorin
