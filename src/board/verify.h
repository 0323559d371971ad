// Checking a submitted replay: play it again from its own seed and starting files and say
// what it proves, or why it proves nothing, in words a player can act on. The same call
// runs in the board's worker processes (verify_worker.h) and in tests; the proof is data,
// never a printed line to be parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/result.h"

namespace pekorin {

// What a board lets one check cost it.
struct VerifyLimits {
    // One hour of play at 40 frames a second: no match lasts near that long (a hundred-critter
    // match is twenty seconds, a one-player match a few minutes), and an hour plays again in
    // well under a minute. A longer replay is refused from its close line, before it is played.
    int64_t maxFrames = int64_t{60} * 60 * 40;
    // The largest replay a board takes: an hour with the mouse and a pad moving every frame
    // is about 7.5 MB, a window session a few hundred kB. Larger bodies are refused unread.
    size_t maxBytes = size_t{16} << 20;
    // The worker process's limits (setrlimit), and the wall clock after which it is killed.
    int cpuSeconds = 60;
    size_t memoryBytes = size_t{1} << 30;
    int wallSeconds = 120;
    // The game's data folder (tunes' names and the like), ending in a separator. The score
    // itself comes from the replay's own files alone.
    std::string dataDir;
};

// Why a replay is not taken. The code is for programs and translations; the text is a
// sentence in English for a player.
enum class Refusal {
    Damaged,      // not a replay file this game reads, or cut short
    OtherRules,   // made under rules this game does not play
    TooLong,      // longer than maxFrames, or larger than maxBytes
    NoRecord,     // plays, but clears no match that keeps a score
    WrongClaim,   // the score the submitter named is not one the replay makes
    TooCostly,    // the worker ran out of time or memory
    CheckFailed,  // the worker crashed or said nothing readable
};

// "damaged", "other_rules", "too_long", "no_record", "wrong_claim", "too_costly",
// "check_failed".
std::string_view RefusalCode(Refusal refusal);
std::optional<Refusal> RefusalFromCode(std::string_view code);

// One cleared match of a mode that keeps scores.
struct ProvenRecord {
    std::string mode;  // as the score tables name it: "solo", "hundred"
    int32_t score = 0;
    int64_t frame = 0;  // the frame the match was cleared in
};

// Everything a record rests on.
struct Proof {
    std::string gameVersion;  // the replay's own word
    int rulesVersion = 0;
    uint32_t seed = 0;
    // SHA-256 of the starting Rank.txt and level.txt in 64 hex digits; none for a missing file.
    std::optional<std::string> rankSha256;
    std::optional<std::string> levelSha256;
    // The frames the replay runs, up to its close.
    int64_t frames = 0;
    // Every cleared match with a score above zero, in the order played.
    std::vector<ProvenRecord> records;
};

// The first 16 hex digits of a SHA-256, as the proof lines print them.
std::string ShortFingerprint(const std::optional<std::string>& sha256);

struct Verdict {
    // Set when the replay is taken: then `proof` is complete and `refusal` empty.
    std::optional<Refusal> refusal;
    std::string reason;  // empty when taken
    // Filled as far as the replay could be read (a refused one may still name its rules).
    Proof proof;

    bool Accepted() const { return !refusal; }
    static Verdict Refuse(Refusal refusal, std::string reason, Proof proof = {});
};

// The best record of each mode in a proof (the higher score; of equal ones, the earlier).
std::vector<ProvenRecord> BestRecords(const Proof& proof);

// What the submitter says the replay makes, e.g. from "solo 733": checked against the proof.
struct Claim {
    std::string mode;
    int32_t score = 0;
};
// Reads "MODE SCORE"; fails when the text is not that.
Result<Claim> ParseClaim(std::string_view text);

// Plays the replay in this process and judges it. A Result failure is the board's own
// fault (none expected); anything wrong with the replay is a refused Verdict. Limits other
// than maxFrames and maxBytes are the worker's to enforce. With a claim, a replay that does
// not make it is refused.
Result<Verdict> VerifyReplay(std::string_view bytes, const VerifyLimits& limits,
                             const std::optional<Claim>& claim = std::nullopt);

// The verdict as one line of JSON (no line end) and back: the worker's answer to the board.
// The object is {"verdict": "accepted"|"refused", "refusal": CODE|null, "reason": TEXT,
// "proof": {...}}; see ProofJsonObject.
std::string VerdictJson(const Verdict& verdict);
Result<Verdict> ParseVerdictJson(std::string_view line);

// The proof as a JSON object: {"game", "rules", "seed", "rank_txt", "level_txt" (each
// {"fingerprint", "sha256"} or null), "frames", "records": [{"mode", "score", "frame"}]}.
std::string ProofJsonObject(const Proof& proof);

}  // namespace pekorin
