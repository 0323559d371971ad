// "Rank.txt" and "level.txt" in the game's directory.
#pragma once

#include <optional>
#include <string>

namespace pekorin {

class TForm1;
struct GameState;

// Reads both files into the game state; reports a failure once in a message box. Removes
// what an interrupted save left behind first.
void ReadRankFiles(TForm1& form);
// Turns the device texts into P1Device and P2Device.
void ConvertDevices(TForm1& form);
// Writes "Rank.txt" safely (never leaves a half-written file), after keeping a damaged one
// as a backup.
void WriteRankFile(TForm1& form);

// The bytes of a "Rank.txt" into the tables, the lifetime count and the device texts, line
// by line: a damaged or missing line leaves its start value and costs nothing else. False
// when any line was damaged or missing.
bool ReadRankText(const std::string& bytes, GameState& s);
// The bytes of a "level.txt" into the rank titles; false when they are damaged.
bool ReadLevelText(const std::string& bytes, GameState& s);
// The bytes the game writes as "Rank.txt"; ReadRankText reads them back whole, whatever the
// state holds. Empty only when CP932 cannot be had at all.
std::optional<std::string> RankFileText(const GameState& s);

// "Rank.txt.bak" (0) or "Rank.txt.bak.N" (N) for the score file's name `rankName`.
std::optional<int> BackupNumber(const std::string& name, const std::string& rankName);

}  // namespace pekorin
