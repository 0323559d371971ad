/*
 * Turns the scores found in a replay into text in two forms: a sentence for people and a JSON
 * object for programs. Both tie a score to the game version, rules, seed and hashes of the two
 * start files, so that claims about different starts can be told apart. The JSON is built by
 * appending to one string, whose last character decides whether a comma is due.
 */
#include "runner/proof.h"

#include "base/printable.h"
#include "runner/json_text.h"
#include "runner/sha256.h"

namespace pekorin {

namespace {

// 64 bits tell two files apart beyond any doubt a player could raise by hand, and keep the
// line short enough to read aloud.
constexpr size_t kFingerprintBytes = 8;
// The JSON's own version: a checker that knows another refuses it rather than misread it.
constexpr int kProofJsonVersion = 1;

std::string Place(std::optional<int> place) {
    return place && *place > 0 ? "place " + std::to_string(*place) : "no place";
}

// The count must not exceed the digest's size. The high half of a byte goes first and zeros are
// kept, so 0x0a gives "0a" and 8 bytes give 16 characters.
std::string Hex(const Sha256Digest& digest, size_t bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (size_t k = 0; k < bytes; ++k) {
        text += kHex[digest[k] >> 4];
        text += kHex[digest[k] & 15];
    }
    return text;
}

// The object's '{' must already be in the text: back() needs a character to look at, and a '{'
// there marks the first key, which takes no comma. After "{" comes "proof":, and after its value
// ,"replay":.
void AppendKey(std::string& out, const char* key) {
    if (out.back() != '{') out += ',';
    AppendJsonString(out, key);
    out += ':';
}

// "null" for no place, so that a checker asking "place 3 or better?" cannot take a missing
// place for one.
void AppendPlace(std::string& out, const char* key, std::optional<int> place) {
    AppendKey(out, key);
    out += place && *place > 0 ? std::to_string(*place) : "null";
}

// A file that is absent gives null, while one present but empty still gets a hash. The fingerprint
// is the first 16 digits of the full sha256, so the JSON can be matched to the line from
// ProofLine.
void AppendStartFile(std::string& out, const char* key, const std::optional<std::string>& bytes) {
    AppendKey(out, key);
    if (!bytes) {
        out += "null";
        return;
    }
    const Sha256Digest digest = Sha256(*bytes);
    out += '{';
    AppendKey(out, "fingerprint");
    AppendJsonString(out, Hex(digest, kFingerprintBytes));
    AppendKey(out, "sha256");
    AppendJsonString(out, Hex(digest, digest.size()));
    out += '}';
}

}  // namespace

std::string StartFingerprint(const std::optional<std::string>& bytes) {
    if (!bytes) return "none";
    return Hex(Sha256(*bytes), kFingerprintBytes);
}

std::string ProofLine(const Replay& replay, const TableEntry& score, int64_t frame) {
    return score.table + " " + std::to_string(score.score) + " at frame " + std::to_string(frame) +
           " (game " + Printable(replay.gameVersion) + ", rules " +
           std::to_string(replay.rulesVersion) + ", seed " + std::to_string(replay.seed) +
           ", start Rank.txt " + StartFingerprint(replay.rankFile) + ", level.txt " +
           StartFingerprint(replay.levelFile) + "): " + Place(score.place) +
           " in the replay's own table";
}

// Starts with a comma because it continues ProofLine's sentence: "place 3 in the replay's own
// table, place 12 in Rank.txt".
std::string PlaceElsewhere(std::optional<int> place, const std::string& tableFile) {
    return ", " + Place(place) + " in " + tableFile;
}

std::string ProofJson(const Replay& replay, const std::string& replayFile,
                      const std::vector<ProvenScore>& scores,
                      const std::optional<std::string>& tableFile) {
    std::string out = "{";
    AppendKey(out, "proof");
    out += std::to_string(kProofJsonVersion);
    AppendKey(out, "replay");
    AppendJsonString(out, replayFile);
    AppendKey(out, "game");
    AppendJsonString(out, replay.gameVersion);
    AppendKey(out, "rules");
    out += std::to_string(replay.rulesVersion);
    AppendKey(out, "seed");
    out += std::to_string(replay.seed);
    AppendStartFile(out, "rank_txt", replay.rankFile);
    AppendStartFile(out, "level_txt", replay.levelFile);
    AppendKey(out, "table");
    if (tableFile)
        AppendJsonString(out, *tableFile);
    else
        out += "null";
    AppendKey(out, "scores");
    out += '[';
    for (const ProvenScore& s : scores) {
        // AppendKey looks only for '{', so the array sees to its own commas. No scores at all
        // leaves "scores":[].
        if (out.back() != '[') out += ',';
        out += '{';
        AppendKey(out, "mode");
        AppendJsonString(out, s.entry.table);
        AppendKey(out, "score");
        out += std::to_string(s.entry.score);
        AppendKey(out, "frame");
        out += std::to_string(s.frame);
        AppendPlace(out, "place_in_own_table", s.entry.place);
        // Without a table to compare with, the key is left out; with one, null means that the
        // score has no place in it.
        if (tableFile) AppendPlace(out, "place_in_table", s.placeInTable);
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace pekorin
