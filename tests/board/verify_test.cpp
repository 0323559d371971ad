// Checking a replay as the board does: what is taken, what is refused and why, and the
// verdict line the worker hands the board.
#include "board/verify.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "board/player_name.h"
#include "board_fixture.h"

namespace pekorin {
namespace {

using namespace testing;

// Only the data folder is set and the other limits keep their defaults. A new object comes back
// each time, so a test can tighten one limit without touching another case.
VerifyLimits Limits() {
    VerifyLimits limits;
    limits.dataDir = BuildDataDir();
    return limits;
}

TEST(VerifyReplay, RecordsAreProvedWithTheirModeScoreFrameAndStart) {
    struct Case {
        const char* golden;
        const char* mode;
        int32_t score;
        int64_t frame;
    };
    // The scores and frames the golden sessions' headers name.
    for (const Case& c :
         {Case{"solo_record", "solo", 733, 179}, Case{"hundred_record", "hundred", 543, 263}}) {
        SCOPED_TRACE(c.golden);
        const std::string bytes = RecordGolden(c.golden);
        const Result<Verdict> v = VerifyReplay(bytes, Limits());
        // Two questions are asked in turn. The Result says whether the check could be made at all,
        // and the verdict inside says whether the replay was taken. A refusal is a good Result,
        // not an error.
        ASSERT_TRUE(v) << v.error();
        ASSERT_TRUE(v->Accepted()) << v->reason;
        ASSERT_EQ(v->proof.records.size(), 1u);
        EXPECT_EQ(v->proof.records[0].mode, c.mode);
        EXPECT_EQ(v->proof.records[0].score, c.score);
        EXPECT_EQ(v->proof.records[0].frame, c.frame);
        EXPECT_EQ(v->proof.rulesVersion, 1);
        EXPECT_EQ(v->proof.gameVersion, PEKORIN_VERSION);
        // The shipped starting files, as the headless proof line names them.
        ASSERT_TRUE(v->proof.rankSha256);
        // These fingerprints belong to the starting files the golden sessions were recorded with.
        // A change to those files changes the values here, even when the scores stay the same.
        EXPECT_EQ(ShortFingerprint(v->proof.rankSha256), "44d44423936cb52b");
        EXPECT_EQ(ShortFingerprint(v->proof.levelSha256), "b9c67c2f53ca2751");
    }
}

// Each case is meant to fail for one reason only: the solo replay is good in itself, and a single
// thing about it, its limits or its claim is altered.
TEST(VerifyReplay, RefusalsSayWhy) {
    const std::string solo = RecordGolden("solo_record");
    struct Case {
        const char* what;
        std::string bytes;
        VerifyLimits limits;
        std::optional<Claim> claim;
        Refusal refusal;
        const char* reasonHas;
    };
    VerifyLimits shortLimits = Limits();
    // The session runs for 259 frames, as the reason below has to say, so a limit of 200 stops it.
    shortLimits.maxFrames = 200;
    VerifyLimits smallLimits = Limits();
    // One byte less than the replay has, so the case sits right at the edge of the limit.
    smallLimits.maxBytes = solo.size() - 1;
    // The line that begins with "rules " is replaced whole, and the rest of the replay stays as
    // recorded.
    const std::string solo9 = WithLine(solo, "rules ", "rules 9");
    // The two wrong claims miss by one part each: 734 is one more than the 733 the replay makes,
    // and "hundred 733" has the right score in the wrong mode. The versus and hundred-critter
    // matches play through but end without a record, which is a refusal too.
    const std::vector<Case> cases = {
        {"other rules", solo9, Limits(), std::nullopt, Refusal::OtherRules, "rules version 9"},
        {"cut short", solo.substr(0, solo.size() / 2), Limits(), std::nullopt, Refusal::Damaged,
         "damaged"},
        {"not a replay", "GIF89a\x01\x02", Limits(), std::nullopt, Refusal::Damaged, "damaged"},
        {"empty", "", Limits(), std::nullopt, Refusal::Damaged, "damaged"},
        {"a damaged seed", WithLine(solo, "seed ", "seed 14x"), Limits(), std::nullopt,
         Refusal::Damaged, "seed"},
        {"a versus match keeps no score", RecordGolden("versus_revive"), Limits(), std::nullopt,
         Refusal::NoRecord, "clears no match"},
        {"a hundred-critter match lost on time", BenchReplay(), Limits(), std::nullopt,
         Refusal::NoRecord, "clears no match"},
        {"longer than the limit", solo, shortLimits, std::nullopt, Refusal::TooLong, "259 frames"},
        {"larger than the limit", solo, smallLimits, std::nullopt, Refusal::TooLong, "bytes"},
        {"a score it does not make", solo, Limits(), Claim{"solo", 734}, Refusal::WrongClaim,
         "solo 734"},
        {"its score in the other mode", solo, Limits(), Claim{"hundred", 733}, Refusal::WrongClaim,
         "hundred 733"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Verdict> v = VerifyReplay(c.bytes, c.limits, c.claim);
        ASSERT_TRUE(v) << v.error();
        // This has to stop the test, since the next line reads the refusal, and an accepted
        // verdict has none.
        ASSERT_FALSE(v->Accepted());
        EXPECT_EQ(*v->refusal, c.refusal) << v->reason;
        // Only a part of the reason is compared, so its wording may change around the words that
        // tell the sender what was wrong.
        EXPECT_NE(v->reason.find(c.reasonHas), std::string::npos) << v->reason;
    }
}

TEST(VerifyReplay, EveryMutationIsJudgedWithAReason) {
    // Bytes flipped, lines cut, repeated or swapped: whatever comes of it is taken with a
    // record or refused with a reason, never a fault of the board's own.
    const std::string solo = RecordGolden("solo_record");
    // A fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 random(34);
    // Gives an index from 0 to n - 1. It must not be called with 0, as n - 1 would wrap round to
    // the largest size_t.
    const auto pick = [&](size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(random);
    };
    std::map<std::string, int> outcomes;
    for (int k = 0; k < 300; ++k) {
        // Each round starts from the untouched replay, so the changes do not pile up. With 300
        // rounds and four kinds, each kind gets 75.
        std::string bytes = solo;
        switch (k % 4) {
            case 0:
                // The new byte can happen to equal the old one, and the replay is then still whole
                // and rightly accepted.
                bytes[pick(bytes.size())] = static_cast<char>(pick(256));
                break;
            case 1:
                // The new length is at least one byte short and may be 0, so the empty replay is
                // among the possible cases.
                bytes.resize(pick(bytes.size()));
                break;
            case 2: {
                // Copies the text from a random point to the end of its line, newline included,
                // and puts it in before itself. With from at 5 and the newline at 9, five bytes
                // are repeated. Past the last newline it takes 20 bytes, or as many as are left.
                const size_t from = pick(bytes.size()), to = bytes.find('\n', from);
                bytes.insert(from,
                             bytes.substr(from, to == std::string::npos ? 20 : to - from + 1));
                break;
            }
            case 3: {
                // The index stops one short of the last byte, so that at + 1 is still inside the
                // string.
                const size_t at = pick(bytes.size() - 1);
                std::swap(bytes[at], bytes[at + 1]);
                break;
            }
        }
        const Result<Verdict> v = VerifyReplay(bytes, Limits());
        // This is the heart of the test: bad input may lead to a refusal, but not to an error of
        // the check itself.
        ASSERT_TRUE(v) << v.error();
        if (v->Accepted()) {
            EXPECT_FALSE(v->proof.records.empty());
            ++outcomes["accepted"];
        } else {
            EXPECT_FALSE(v->reason.empty());
            // Counted under the code's text, which is why "damaged" is the key looked up below.
            ++outcomes[std::string(RefusalCode(*v->refusal))];
        }
    }
    // Both kinds came up, so the mutations reached the play as well as the reading.
    EXPECT_GT(outcomes["accepted"], 0);
    // Looking up a key that did not come up gives 0, so an outcome that is missing fails here and
    // does not crash.
    EXPECT_GT(outcomes["damaged"], 0);
}

TEST(VerifyReplay, EditedStartingFilesAreNamedInTheProof) {
    // A Rank.txt of the claimant's own choosing changes what counts as a place in its own
    // table, not the score: the proof names the file it started from, so no one takes it for
    // the shipped one.
    const std::string solo = RecordGolden("solo_record");
    const Result<Verdict> plain = VerifyReplay(solo, Limits());
    // A dash in place of the file's contents stands for a session begun without a Rank.txt.
    const Result<Verdict> edited =
        VerifyReplay(WithLine(solo, "rank-txt ", "rank-txt -"), Limits());
    ASSERT_TRUE(plain && edited);
    ASSERT_TRUE(edited->Accepted()) << edited->reason;
    // A missing file is an empty optional, which ShortFingerprint writes as "none". The level file
    // was not touched, so its digest must equal that of the plain replay.
    EXPECT_FALSE(edited->proof.rankSha256);
    EXPECT_EQ(ShortFingerprint(edited->proof.rankSha256), "none");
    EXPECT_EQ(edited->proof.levelSha256, plain->proof.levelSha256);
}

TEST(VerifyReplay, TheRightClaimIsTaken) {
    // The counterpart to the wrong claims above: the same replay, with the mode and score it
    // really makes.
    const Result<Verdict> v =
        VerifyReplay(RecordGolden("solo_record"), Limits(), Claim{"solo", 733});
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->Accepted()) << v->reason;
}

TEST(VerdictJson, ReadsBackWhatItWrites) {
    Verdict taken;
    // The values sit at the edges: the seed is the largest 32-bit number, which a signed type
    // would lose, one digest is there and the other is missing, and two records check that their
    // order is kept.
    taken.proof = {"1.2.3",
                   1,
                   4294967295u,
                   std::string(64, 'a'),
                   std::nullopt,
                   1234,
                   {{"solo", 733, 179}, {"hundred", 543, 262}}};
    // The quotes and the newline must be escaped in the JSON and come back unchanged. This verdict
    // also carries a full proof, to show that a refusal keeps its own.
    const Verdict refused =
        Verdict::Refuse(Refusal::OtherRules, "made \"elsewhere\"\n", taken.proof);
    for (const Verdict& v : {taken, refused}) {
        const std::string line = VerdictJson(v);
        // The verdict is handed over as a single line, so a newline in the reason must not break
        // it in two.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const Result<Verdict> back = ParseVerdictJson(line);
        ASSERT_TRUE(back) << back.error() << "\n" << line;
        EXPECT_EQ(back->refusal, v.refusal);
        EXPECT_EQ(back->reason, v.reason);
        EXPECT_EQ(back->proof.gameVersion, "1.2.3");
        EXPECT_EQ(back->proof.seed, 4294967295u);
        EXPECT_EQ(back->proof.rankSha256, v.proof.rankSha256);
        EXPECT_FALSE(back->proof.levelSha256);
        EXPECT_EQ(back->proof.frames, 1234);
        ASSERT_EQ(back->proof.records.size(), 2u);
        EXPECT_EQ(back->proof.records[1].mode, "hundred");
        EXPECT_EQ(back->proof.records[1].score, 543);
        EXPECT_EQ(back->proof.records[1].frame, 262);
    }
}

TEST(VerdictJson, AnythingElseIsNoVerdict) {
    // A proof that is well formed but has no records. Most cases below are built around it, so
    // that the fault lies in the part being tried and not in the proof.
    const std::string proof =
        R"({"game":"1","rules":1,"seed":1,"rank_txt":null,"level_txt":null,"frames":9,"records":[]})";
    // The cases after the plain nonsense each break one rule: an acceptance without a record, an
    // unknown refusal code, an unknown verdict, a proof with fields missing, text after the
    // closing brace, and a digest that is too short. The last one does carry a record, so only the
    // digest can be the cause.
    for (
        const std::string& line : std::vector<std::string>{
            "",
            "accepted",
            R"({"verdict":"accepted"})",
            // An acceptance must carry a record.
            R"({"verdict":"accepted","refusal":null,"reason":"","proof":)" + proof + "}",
            R"({"verdict":"refused","refusal":"bored","reason":"","proof":)" + proof + "}",
            R"({"verdict":"maybe","refusal":null,"reason":"","proof":)" + proof + "}",
            R"({"verdict":"refused","refusal":"damaged","reason":"","proof":{"game":"1"}})",
            R"({"verdict":"refused","refusal":"damaged","reason":"","proof":)" + proof + "} x",
            R"({"verdict":"accepted","refusal":null,"reason":"","proof":{"game":"1","rules":1,"seed":1,"rank_txt":{"sha256":"short"},"level_txt":null,"frames":9,"records":[{"mode":"solo","score":1,"frame":1}]}})",
        }) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ParseVerdictJson(line));
    }
}

TEST(BestRecords, TheHigherScoreOfEachModeAndOfEqualOnesTheEarlier) {
    Proof proof;
    proof.records = {{"solo", 100, 10},
                     {"hundred", 50, 20},
                     {"solo", 300, 30},
                     {"solo", 300, 40},
                     {"hundred", 20, 50}};
    // Solo has 300 at frame 30 and again at frame 40, and the first is kept. The later 20 in
    // hundred does not replace the 50 made before it. One record is left for each mode.
    const std::vector<ProvenRecord> best = BestRecords(proof);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0].mode, "solo");
    EXPECT_EQ(best[0].score, 300);
    EXPECT_EQ(best[0].frame, 30);
    EXPECT_EQ(best[1].mode, "hundred");
    EXPECT_EQ(best[1].score, 50);
}

TEST(ParseClaim, ModeAndScore) {
    const Result<Claim> good = ParseClaim("hundred 543");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->mode, "hundred");
    EXPECT_EQ(good->score, 543);
    // In turn: nothing at all, no score, an empty score, an empty mode, a negative score, a
    // character after the number, and a number too large for a 32-bit score.
    for (const char* bad : {"", "solo", "solo ", " 733", "solo -1", "solo 7x", "solo 99999999999"})
        EXPECT_FALSE(ParseClaim(bad)) << bad;
}

TEST(PlayerName, NormalisedAndChecked) {
    struct Case {
        // An empty optional in kept means that the name must be refused.
        std::string given;
        std::optional<std::string> kept;
    };
    // The limit is sixteen characters and not bytes: the sixteen kana take 48 bytes and pass,
    // while seventeen digits fail. Markup is kept as typed, with no escaping at this point.
    // Control characters, the mark that turns the direction of text, and bytes that are not valid
    // UTF-8, overlong forms among them, are refused.
    const std::vector<Case> cases = {
        {"ペコ", "ペコ"},
        // A decomposed が (か and the combining voiced mark) is kept composed.
        {"\xe3\x81\x8b\xe3\x82\x99", "\xe3\x81\x8c"},
        {"  Ana  ", "Ana"},
        {"<b>&amp;x</b>", "<b>&amp;x</b>"},
        {"1234567890123456", "1234567890123456"},
        {"12345678901234567", std::nullopt},
        // Sixteen characters of three bytes each.
        {"あいうえおかきくけこさしすせそた", "あいうえおかきくけこさしすせそた"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"tab\there", std::nullopt},
        {"line\nbreak", std::nullopt},
        {"del\x7f", std::nullopt},
        {"\xe2\x80\xaeright-to-left", std::nullopt},
        {"bad \xff utf-8", std::nullopt},
        {"over\xc0\xaflong", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const Result<std::string> kept = NormalisePlayerName(c.given);
        EXPECT_EQ(kept.ok(), c.kept.has_value()) << kept.error();
        // Both sides are checked before either is read, so a wrong outcome is reported by the line
        // above without touching an empty value.
        if (kept && c.kept) {
            EXPECT_EQ(*kept, *c.kept);
        }
    }
}

TEST(PlayerKey, ShapeAndHash) {
    // The two good keys are the shortest and the longest allowed, 16 and 128 characters.
    EXPECT_TRUE(IsPlayerKey("abcdefghijklmnop"));
    EXPECT_TRUE(IsPlayerKey(std::string(128, 'Z')));
    // The last two have 17 characters, a good length, so it is the exclamation mark and the space
    // that make them fail.
    for (const std::string& bad :
         {std::string("short"), std::string(129, 'a'), std::string("abcdefghijklmnop!"),
          std::string("abcdefgh ijklmnop")})
        EXPECT_FALSE(IsPlayerKey(bad)) << bad;
    // The hash is SHA-256 in hex (sha256sum of the key's bytes), never the key.
    EXPECT_EQ(HashPlayerKey("abcdefghijklmnop"),
              "f39dac6cbaba535e2c207cd0cd8f154974223c848f727f98b3564cea569b41cf");
}

}  // namespace
}  // namespace pekorin
