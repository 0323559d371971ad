/*
 * Judges a submitted replay by playing it, and carries the verdict between processes as JSON.
 * VerifyReplay goes from cheap tests to costly ones: size, parsing, rules, length, then the game
 * itself, whose scores become the records that a claim is held against. A fault of the replay ends
 * in a refused Verdict and a fault of the board in a Failure, so callers must tell the two apart.
 * VerdictJson and ParseVerdictJson are two ends of one format: a key changed in the writer has to
 * change in the reader as well.
 */
#include "board/verify.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>
#include <new>

#include "runner/json_text.h"
#include "runner/json_value.h"
#include "runner/session.h"
#include "runner/sha256.h"
#include "runner/trace.h"
#include "tape/replay_file.h"

namespace pekorin {

namespace {

// The name the messages give the replay: it came over the network, not from a file.
constexpr const char* kSourceName = "the replay";

// A missing file stays nullopt, which keeps it distinct from an empty file, since that has a hash
// of its own.
std::optional<std::string> ShaOf(const std::optional<std::string>& bytes) {
    if (!bytes) return std::nullopt;
    return Sha256Hex(*bytes);
}

// The last character decides on the comma: none after '{', one after a finished value. So out must
// already hold the object's opening brace.
void JsonKey(std::string& out, const char* key) {
    if (out.back() != '{') out += ',';
    AppendJsonString(out, key);
    out += ':';
}

// The fingerprint is derived from the hash, and ReadStartFile ignores it.
void StartFile(std::string& out, const char* key, const std::optional<std::string>& sha) {
    JsonKey(out, key);
    if (!sha) {
        out += "null";
        return;
    }
    out += '{';
    JsonKey(out, "fingerprint");
    AppendJsonString(out, ShortFingerprint(sha));
    JsonKey(out, "sha256");
    AppendJsonString(out, *sha);
    out += '}';
}

// Upper-case digits are refused, so a hash has one spelling and can be compared as a string.
bool IsSha256Hex(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Null is a success holding nullopt (the file was missing), an object with a valid hash is a
// success holding it, and anything else is a failure.
Result<std::optional<std::string>> ReadStartFile(const JsonValue& v) {
    if (v.IsNull()) return std::optional<std::string>{};
    const std::optional<std::string> sha = v["sha256"].String();
    if (!sha || !IsSha256Hex(*sha)) return Failure{"a starting file without its SHA-256"};
    return std::optional<std::string>{*sha};
}

Result<Proof> ReadProof(const JsonValue& v) {
    Proof proof;
    const auto game = v["game"].String();
    const auto rules = v["rules"].Integer();
    const auto seed = v["seed"].Integer();
    const auto frames = v["frames"].Integer();
    // The seed is read as 64 bits so that its range can be tested before it is narrowed:
    // 4294967295 passes, 4294967296 does not.
    if (!game || !rules || !seed || !frames || *seed < 0 || *seed > UINT32_MAX)
        return Failure{"the proof lacks its game, rules, seed or frames"};
    proof.gameVersion = *game;
    proof.rulesVersion = static_cast<int>(*rules);
    proof.seed = static_cast<uint32_t>(*seed);
    proof.frames = *frames;
    Result<std::optional<std::string>> rank = ReadStartFile(v["rank_txt"]);
    if (!rank) return Failure{rank.error()};
    Result<std::optional<std::string>> level = ReadStartFile(v["level_txt"]);
    if (!level) return Failure{level.error()};
    proof.rankSha256 = *rank;
    proof.levelSha256 = *level;
    // One bad record fails the whole proof; none is skipped.
    for (const JsonValue& r : v["records"].Items()) {
        const auto mode = r["mode"].String();
        const auto score = r["score"].Integer();
        const auto frame = r["frame"].Integer();
        if (!mode || !score || !frame || *score < INT32_MIN || *score > INT32_MAX)
            return Failure{"a record without its mode, score or frame"};
        proof.records.push_back({*mode, static_cast<int32_t>(*score), *frame});
    }
    return proof;
}

// Fills in what is known without playing. The records stay empty until VerifyReplay has run the
// game.
Proof ProofOf(const Replay& replay) {
    Proof proof;
    proof.gameVersion = replay.gameVersion;
    proof.rulesVersion = replay.rulesVersion;
    proof.seed = replay.seed;
    proof.rankSha256 = ShaOf(replay.rankFile);
    proof.levelSha256 = ShaOf(replay.levelFile);
    proof.frames = std::max<int64_t>(FramesPlayed(replay), 0);
    return proof;
}

}  // namespace

std::string_view RefusalCode(Refusal refusal) {
    switch (refusal) {
        case Refusal::Damaged:
            return "damaged";
        case Refusal::OtherRules:
            return "other_rules";
        case Refusal::TooLong:
            return "too_long";
        case Refusal::NoRecord:
            return "no_record";
        case Refusal::WrongClaim:
            return "wrong_claim";
        case Refusal::TooCostly:
            return "too_costly";
        case Refusal::CheckFailed:
            return "check_failed";
    }
    // Reached only by a value that is none of the enumerators. With no default in the switch, a
    // compiler can warn about a Refusal left out of it.
    return "check_failed";
}

// Searches through RefusalCode, so the spellings stand in one place, but the list is written by
// hand: a Refusal left out here would be written by VerdictJson and then rejected by
// ParseVerdictJson.
std::optional<Refusal> RefusalFromCode(std::string_view code) {
    for (const Refusal r :
         {Refusal::Damaged, Refusal::OtherRules, Refusal::TooLong, Refusal::NoRecord,
          Refusal::WrongClaim, Refusal::TooCostly, Refusal::CheckFailed})
        if (RefusalCode(r) == code) return r;
    return std::nullopt;
}

std::string ShortFingerprint(const std::optional<std::string>& sha256) {
    return sha256 ? sha256->substr(0, 16) : "none";
}

Verdict Verdict::Refuse(Refusal refusal, std::string reason, Proof proof) {
    Verdict v;
    v.refusal = refusal;
    v.reason = std::move(reason);
    v.proof = std::move(proof);
    return v;
}

std::vector<ProvenRecord> BestRecords(const Proof& proof) {
    std::vector<ProvenRecord> best;
    for (const ProvenRecord& r : proof.records) {
        const auto same = std::find_if(best.begin(), best.end(),
                                       [&](const ProvenRecord& b) { return b.mode == r.mode; });
        // Solo 500, hundred 90, solo 733 gives solo 733, hundred 90: a mode keeps the place of its
        // first record, and a better one replaces it whole, frame included. The strict comparison
        // lets the earlier of two equal scores stand.
        if (same == best.end())
            best.push_back(r);
        else if (r.score > same->score)
            *same = r;
    }
    return best;
}

Result<Claim> ParseClaim(std::string_view text) {
    const size_t space = text.find(' ');
    if (space == std::string_view::npos || space == 0)
        return Failure{"a claim is a mode and a score, e.g. \"solo 733\""};
    Claim claim;
    claim.mode = std::string(text.substr(0, space));
    const std::string_view digits = text.substr(space + 1);
    const auto [ptr, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), claim.score);
    // from_chars skips no spaces and stops at the first character that is no digit. So "solo 733x"
    // leaves ptr short of the end, a second space before the number fails at once, and a score
    // beyond 32 bits sets ec. A minus sign does parse, hence the test for negative scores.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() ||
        claim.score < 0)
        return Failure{"a claim is a mode and a score, e.g. \"solo 733\""};
    return claim;
}

Result<Verdict> VerifyReplay(std::string_view bytes, const VerifyLimits& limits,
                             const std::optional<Claim>& claim) {
    if (bytes.size() > limits.maxBytes)
        return Verdict::Refuse(Refusal::TooLong, "the replay is " + std::to_string(bytes.size()) +
                                                     " bytes, more than the " +
                                                     std::to_string(limits.maxBytes) +
                                                     " this board takes");
    Result<Replay> read = ReadReplay(std::string(bytes), kSourceName);
    if (!read)
        return Verdict::Refuse(Refusal::Damaged,
                               "the file is damaged or not a replay: " + read.error());
    const Replay& replay = *read;
    // Made before the remaining checks, so that a refusal from here on can still name the game,
    // rules and seed.
    Proof proof = ProofOf(replay);
    if (const Result<> own = OwnRules(replay, kSourceName); !own)
        return Verdict::Refuse(Refusal::OtherRules, own.error(), std::move(proof));
    // With the default 144000 frames the message says 144000 / 40 / 60 = 60 minutes.
    if (proof.frames > limits.maxFrames)
        return Verdict::Refuse(Refusal::TooLong,
                               "the replay runs " + std::to_string(proof.frames) +
                                   " frames, more than the " + std::to_string(limits.maxFrames) +
                                   " (" + std::to_string(limits.maxFrames / 40 / 60) +
                                   " minutes of play) this board checks",
                               std::move(proof));

    try {
        SessionParts parts;
        parts.appDir = limits.dataDir;
        parts.seed = replay.seed;
        parts.scripted = true;
        // The session gets a pointer, not a copy: read owns the replay and is declared outside the
        // try block, so it outlives the session.
        parts.replay = &replay;
        parts.width = ControlWidth(GivenWidth);
        const std::unique_ptr<Session> session = OpenSession(std::move(parts));
        if (!session) return Failure{"the game could not be set up to play the replay"};
        session->Start();
        // As the headless runner plays a replay: up to the tick of its close.
        RunThrough(*session, std::max<int64_t>(replay.events.LastFrame(), 1));
        session->Finish();
        for (const Session::Entry& e : session->Scores())
            if (e.entry.score > 0) proof.records.push_back({e.entry.table, e.entry.score, e.frame});
    } catch (const std::bad_alloc&) {
        // This handler stands before the one for std::exception, the base of bad_alloc. In the
        // other order, running out of memory would be reported as a Failure instead of a refusal.
        return Verdict::Refuse(Refusal::TooCostly,
                               "playing the replay needed more memory than this board allows",
                               std::move(proof));
    } catch (const std::exception& e) {
        return Failure{std::string("the game failed while playing the replay: ") + e.what()};
    }

    // Comes before the claim, so a replay without records is refused as NoRecord even when a claim
    // was given.
    if (proof.records.empty())
        return Verdict::Refuse(Refusal::NoRecord,
                               "the replay plays to its end but clears no match that keeps a "
                               "score (one player or a hundred critters)",
                               std::move(proof));
    if (claim) {
        // One exact match is enough, and it need not be the best: with solo 500 and solo 733
        // proven, a claim of solo 500 holds and solo 732 does not.
        const bool made =
            std::any_of(proof.records.begin(), proof.records.end(), [&](const ProvenRecord& r) {
                return r.mode == claim->mode && r.score == claim->score;
            });
        if (!made)
            return Verdict::Refuse(Refusal::WrongClaim,
                                   "the replay does not make the score it claims (" + claim->mode +
                                       " " + std::to_string(claim->score) + ")",
                                   std::move(proof));
    }
    // A new Verdict has no refusal, and that absence is what marks it as accepted.
    Verdict verdict;
    verdict.proof = std::move(proof);
    return verdict;
}

std::string ProofJsonObject(const Proof& proof) {
    std::string out = "{";
    JsonKey(out, "game");
    AppendJsonString(out, proof.gameVersion);
    JsonKey(out, "rules");
    out += std::to_string(proof.rulesVersion);
    JsonKey(out, "seed");
    out += std::to_string(proof.seed);
    StartFile(out, "rank_txt", proof.rankSha256);
    StartFile(out, "level_txt", proof.levelSha256);
    JsonKey(out, "frames");
    out += std::to_string(proof.frames);
    JsonKey(out, "records");
    out += '[';
    for (const ProvenRecord& r : proof.records) {
        // The same test as in JsonKey, for array elements; without records the array closes as [].
        if (out.back() != '[') out += ',';
        out += '{';
        JsonKey(out, "mode");
        AppendJsonString(out, r.mode);
        JsonKey(out, "score");
        out += std::to_string(r.score);
        JsonKey(out, "frame");
        out += std::to_string(r.frame);
        out += '}';
    }
    out += "]}";
    return out;
}

std::string VerdictJson(const Verdict& verdict) {
    std::string out = "{";
    JsonKey(out, "verdict");
    AppendJsonString(out, verdict.Accepted() ? "accepted" : "refused");
    JsonKey(out, "refusal");
    if (verdict.refusal)
        AppendJsonString(out, RefusalCode(*verdict.refusal));
    else
        out += "null";
    JsonKey(out, "reason");
    AppendJsonString(out, verdict.reason);
    JsonKey(out, "proof");
    out += ProofJsonObject(verdict.proof);
    out += '}';
    return out;
}

Result<Verdict> ParseVerdictJson(std::string_view line) {
    Result<JsonValue> parsed = JsonValue::Parse(line);
    if (!parsed) return Failure{parsed.error()};
    const JsonValue& v = *parsed;
    const auto verdict = v["verdict"].String();
    if (!verdict || (*verdict != "accepted" && *verdict != "refused"))
        return Failure{"no verdict in the worker's answer"};
    Verdict out;
    // The refusal and reason are read for a refused verdict only. An unknown code is a failure,
    // while a reason that cannot be read as a string becomes empty.
    if (*verdict == "refused") {
        const auto code = v["refusal"].String();
        const std::optional<Refusal> refusal = code ? RefusalFromCode(*code) : std::nullopt;
        if (!refusal) return Failure{"a refusal without a known reason"};
        out.refusal = refusal;
        out.reason = v["reason"].String().value_or("");
    }
    // A null proof leaves the default one. That will do for a refusal; an acceptance then fails
    // the test below for want of a record.
    if (!v["proof"].IsNull()) {
        Result<Proof> proof = ReadProof(v["proof"]);
        if (!proof) return Failure{proof.error()};
        out.proof = std::move(*proof);
    }
    if (out.Accepted() && out.proof.records.empty())
        return Failure{"an acceptance without a record"};
    return out;
}

}  // namespace pekorin
