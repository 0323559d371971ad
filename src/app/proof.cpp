/*
 * Words the line that ties a replayed score to its frame, rules, seed and starting files.
 * ProofLine ends with the place in the replay's own table, and PlaceElsewhere makes a tail that a
 * caller can append for a second table.
 */
#include "app/proof.h"

#include "app/sha256.h"
#include "base/printable.h"

namespace pekorin {

namespace {

// 64 bits tell two files apart beyond any doubt a player could raise by hand, and keep the
// line short enough to read aloud.
constexpr size_t kFingerprintBytes = 8;

// No value and 0 both read "no place"; 3 reads "place 3".
std::string Place(std::optional<int> place) {
    return place && *place > 0 ? "place " + std::to_string(*place) : "no place";
}

}  // namespace

std::string StartFingerprint(const std::optional<std::string>& bytes) {
    // An absent file differs from an empty one, which still gets a hash.
    if (!bytes) return "none";
    const Sha256Digest digest = Sha256(*bytes);
    constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (size_t k = 0; k < kFingerprintBytes; ++k) {
        // High half first: a byte of 0xA7 adds "a", then "7", so 8 bytes give 16 characters.
        text += kHex[digest[k] >> 4];
        text += kHex[digest[k] & 15];
    }
    return text;
}

std::string ProofLine(const Replay& replay, const TableEntry& score, int64_t frame) {
    return score.table + " " + std::to_string(score.score) + " at frame " + std::to_string(frame) +
           " (game " + Printable(replay.gameVersion) + ", rules " +
           std::to_string(replay.rulesVersion) + ", seed " + std::to_string(replay.seed) +
           ", start Rank.txt " + StartFingerprint(replay.rankFile) + ", level.txt " +
           StartFingerprint(replay.levelFile) + "): " + Place(score.place) +
           " in the replay's own table";
}

std::string PlaceElsewhere(std::optional<int> place, const std::string& tableFile) {
    return ", " + Place(place) + " in " + tableFile;
}

}  // namespace pekorin
