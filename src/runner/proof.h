// What a replay's headless run proves, one line per cleared match: the mode, the score, the
// frame, and everything the result depends on, so that two people checking the same claim
// can see they checked the same thing. The same facts in JSON serve a program that checks
// claims: it reads fields, never the prose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/frame_output.h"
#include "tape/replay_file.h"

namespace pekorin {

// A short fingerprint of a starting file: the first 16 hex digits of its SHA-256, or
// "none" when the session started without the file.
std::string StartFingerprint(const std::optional<std::string>& bytes);

// "solo 733 at frame 179 (game 1.0.0, rules 1, seed 14, start Rank.txt …, level.txt …):
// place 1 in the replay's own table" (or "no place in the replay's own table").
std::string ProofLine(const Replay& replay, const TableEntry& score, int64_t frame);

// ", place 3 in FILE" or ", no place in FILE": where the score would stand in another table.
std::string PlaceElsewhere(std::optional<int> place, const std::string& tableFile);

// One cleared match of a replay, as proved.
struct ProvenScore {
    TableEntry entry;
    int64_t frame = 0;
    // In the table checked against (--verify-against), when one was named.
    std::optional<int> placeInTable;
};

// The proof of a whole replay as one JSON object on one line: the replay's file, game,
// rules, seed and starting files, the table checked against (or null), and every cleared
// match. docs/replays.md lists the fields.
std::string ProofJson(const Replay& replay, const std::string& replayFile,
                      const std::vector<ProvenScore>& scores,
                      const std::optional<std::string>& tableFile);

}  // namespace pekorin
