// "Rank.txt" and "level.txt" in the game's directory.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "world/score_tables.h"

namespace pekorin {

// Message boxes to show, in order, once the caller may show them.
using Messages = std::vector<std::string>;
struct GameState;

// The values of "Rank.txt" as one game holds them: the tables by their rows.
struct RankValues {
    std::array<std::vector<std::string>, kScoreTableCount> tables;
    int32_t lifetimeCount = 0;
    int32_t p1Device = 0;
    int32_t p2Device = 0;
};

// Where the two files are, and what start-up learnt of them that the saves need.
struct ScoreFiles {
    std::string RankFile;
    std::string LevelFile;
    // When set, "Rank.txt" and "level.txt" live here, by path, in place of the disk: a
    // replay's game starts from the replay's copies and its saves stay with it. A path
    // that is not here is a missing file.
    std::optional<std::map<std::string, std::string>> FilesInMemory;
    // Whether "Rank.txt" must be kept as a backup before it is next replaced (it could not
    // be read whole), and whether a damaged file has been reported already.
    bool RankFileNeedsBackup = false;
    bool FileDamageReported = false;
    // The lines of "Rank.txt" were broken and laid out again to keep each value in its table.
    bool RankLinesRearranged = false;
    // Where start-up kept the damaged "Rank.txt"; empty until it has been kept.
    std::string RankFileBackup;
    // "Rank.txt" as this game last read or wrote it; none when there was no file.
    std::optional<std::string> RankFileLastSeen;
    // The values as this game last saved them, or read them at start-up; none before. What
    // the game holds beyond them are its own changes since: the entries its tables gained,
    // the points its lifetime count grew by, the devices it switched.
    std::optional<RankValues> SavedValues;
    // Another game (or the player) has written "Rank.txt" since this game read it. From then
    // on each save reads the file again and applies this game's own changes to what is
    // there, so that what the other saved survives; the game itself plays on with its own
    // tables, as its replay will.
    bool RankFileShared = false;
    // How long a save waits for another game to let go of the lock. It holds it only while
    // it reads and replaces the file, a few milliseconds; one that holds it far longer is
    // stuck, and this save gives way (and says so) rather than hang the game.
    std::chrono::milliseconds LockPatience = std::chrono::seconds(5);
    // Why "Rank.txt" must never be written over (it is no regular file, or it could not be
    // read), empty when it may be; and whether a save has said so already.
    std::string RankFileKeptBecause;
    bool RankFileKeptReported = false;
};

// Reads both files into the game state; reports a failure once in a message box. Removes
// what an interrupted save left behind first.
void ReadRankFiles(GameState& s, ScoreFiles& files, Messages& messages);
// Turns the device texts into P1Device and P2Device.
void ConvertDevices(GameState& s, ScoreFiles& files, Messages& messages);
// Writes "Rank.txt" safely (never leaves a half-written file), after keeping a damaged one
// as a backup. Under a lock beside it ("Rank.txt.lock") that every game saving it takes, it
// reads the file again first: while no other game has written it since this one read it,
// the game's own tables are written as they are; once another has, this game's own changes
// are applied to what that game saved.
void WriteRankFile(const GameState& s, ScoreFiles& files, Messages& messages);
// A score entered a table, the lifetime count grew or a device was switched: the score file
// is saved at once, so that a crash later cannot lose it. A failure is shown in a message
// box and the game goes on.
void SaveScores(const GameState& s, ScoreFiles& files, Messages& messages);

// How the lines of a "Rank.txt" were read.
struct RankReading {
    // Broken lines were laid out again.
    bool rearranged = false;
    // Lines that took no place in the file's layout: too many, or not to be placed with
    // confidence.
    bool linesLeftOut = false;
    // What the file held, as it has it, that no value was read from: those lines, and the
    // lines in their places that could not be read.
    std::vector<std::string> leftOut;
};

// The bytes of a "Rank.txt" into the tables, the lifetime count and the device texts, line
// by line: a damaged or missing line leaves its start value and costs nothing else. False
// when any line was damaged, missing or left out. `reading`, when given, tells how.
bool ReadRankText(const std::string& bytes, GameState& s, RankReading* reading = nullptr);
// The bytes of a "level.txt" into the rank titles; false when they are damaged.
bool ReadLevelText(const std::string& bytes, GameState& s);
// The bytes the game writes as "Rank.txt"; ReadRankText reads them back whole, whatever the
// state holds. Empty only when CP932 cannot be had at all.
std::optional<std::string> RankFileText(const GameState& s);

// "Rank.txt.bak" (0) or "Rank.txt.bak.N" (N) for the score file's name `rankName`.
std::optional<int> BackupNumber(const std::string& name, const std::string& rankName);

}  // namespace pekorin
