// The files a replay's game reads and writes.
#pragma once

#include "tape/replay_file.h"

namespace pekorin {

class TForm1;

// Before FormCreate: the game starts from the replay's own Rank.txt and level.txt and keeps
// every save in memory, so that the player's files are never read or written and nothing
// is left on the disk, whatever ends the game. Pictures, sounds and tunes still come from
// the form's folder.
void UseReplayFiles(const Replay& replay, TForm1& form);

}  // namespace pekorin
