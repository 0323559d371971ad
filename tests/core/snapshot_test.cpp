/*
 * Checks that a game can be saved, loaded, hashed, compared and copied without losing a bit, and
 * that stepping it has no effect outside it. AGameInPlay provides a played game for the first
 * three tests, which load it into another game, change one field at a time, or damage its saved
 * bytes. The last test steps a game directly, puts an earlier copy back and runs the same frames
 * through the form, which carries out what a step only reports.
 */
#include "game/snapshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "enter_mode.h"
#include "game/step.h"
#include "score_folder.h"
#include "world/reset_match.h"

namespace pekorin {
namespace {

using testing::ScoreFolder;
using testing::ScoreGame;

// A game some frames into a one-player match, with its extended numbers set to values
// whose bits a decimal round trip would lose: a negative zero and a NaN with a payload.
Game AGameInPlay() {
    // The press and the held key go in after a first empty frame, and the expectation on the mode
    // confirms that the press started the match. It cannot be an ASSERT, which needs a function
    // that returns nothing.
    Game game;
    StartGame(game, 7);
    FrameInput none;
    Step(game, none);
    FrameInput choose;
    choose.events.push_back(InputEvent::SurfacePress(kMouseLeft, 100, 50));
    choose.events.push_back(InputEvent::KeyChange(Key::Right, true));
    Step(game, choose);
    for (int frame = 0; frame < 20; ++frame) Step(game, none);
    // Set after the last frame, so that no step can overwrite the values. The first is the sign
    // bit alone; the second has the highest exponent and low significand bits that printing as a
    // number would drop.
    game.state.PlayerStepExact = Extended::FromBits({0x8000, 0});
    if (!game.state.Critters.empty())
        game.state.Critters[0].VX = Extended::FromBits({0x7FFF, 0xC000000000000123ULL});
    EXPECT_EQ(game.state.mode, Mode::Solo);
    return game;
}

TEST(Snapshot, SavedAndLoadedIsTheSameGameBitForBit) {
    const Game played = AGameInPlay();
    Game other;
    StartGame(other, 99);
    // Without this difference a load that did nothing would pass the checks below.
    ASSERT_FALSE(other == played);
    const Result<> loaded = LoadGame(other, SaveGame(played));
    ASSERT_TRUE(loaded) << loaded.error();
    // The game holds a NaN, which is never equal to itself as a number, so this can only hold if
    // extended values are compared by their bits.
    EXPECT_TRUE(other == played);
    EXPECT_EQ(StateHash(other), StateHash(played));
    EXPECT_EQ(SaveGame(other), SaveGame(played));
    // Both go on the same way, chance included.
    FrameInput none;
    // A state that matters to later frames but was left out of the snapshot, the comparison and
    // the hash would show here, as the two games drift apart.
    for (int frame = 0; frame < 30; ++frame) {
        Step(other, none);
        Step(const_cast<Game&>(played), none);
    }
    EXPECT_EQ(StateHash(other), StateHash(played));
}

TEST(Snapshot, AnyFieldChangesTheHash) {
    const Game played = AGameInPlay();
    const uint64_t before = StateHash(played);
    // Each change is made to a fresh copy, so none can hide behind another. Some are invisible to
    // a looser comparison: the two zeros are equal as numbers, and a draw of chance alters nothing
    // but the generator.
    const std::vector<std::pair<const char*, std::function<void(Game&)>>> changes = {
        {"a velocity's last bit",
         [](Game& g) {
             // Critter 1 is used because critter 0 carries the NaN; at() throws if there are too
             // few critters.
             ExtendedBits b = g.state.Critters.at(1).VY.Bits();
             b.significand ^= 1;
             g.state.Critters.at(1).VY = Extended::FromBits(b);
         }},
        {"positive for negative zero",
         [](Game& g) {
             g.state.PlayerStepExact = Extended::FromBits({0, 0});
         }},
        {"a caption", [](Game& g) { g.Label3.caption += " "; }},
        {"a held key", [](Game& g) { g.held.keys[static_cast<size_t>(Key::Enter)] = true; }},
        {"one more draw of chance", [](Game& g) { g.random.Below(2); }},
        {"a reported fault", [](Game& g) { g.reportedFaults.insert("x"); }},
        {"a critter fewer", [](Game& g) { g.state.Critters.pop_back(); }},
    };
    for (const auto& [what, change] : changes) {
        Game changed = played;
        change(changed);
        EXPECT_NE(StateHash(changed), before) << what;
        EXPECT_FALSE(changed == played) << what;
    }
}

TEST(Snapshot, ADamagedSnapshotIsRefusedWithTheReasonAndLeavesTheGame) {
    const Game played = AGameInPlay();
    const std::string good = SaveGame(played);
    Game huge = played;
    // This game and the two below are saved by SaveGame itself, so their header, length and
    // checksum are right and only the checks on the content can refuse them.
    huge.state.RankNames.assign(70000, "");
    // A table's entries are one for each of its places, held and shown alike.
    Game shortTable = played;
    shortTable.state.Table(ScoreTable::Solo).Entries.pop_back();
    Game longShownTable = played;
    longShownTable.state.shown.Table(ScoreTable::Hundred).entries.push_back("1");
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string flipped = good;
    // An XOR with a bit that is set differs from the old byte whatever that was, and the length
    // stays the same, so it is left to the checksum to notice.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    std::string otherVersion = good;
    // The byte at index 6 holds the format number, which the reason must repeat.
    otherVersion[6] = 9;
    const Case cases[] = {
        {"nothing", "", "not a snapshot"},
        {"another file", "PK\x03\x04 a zip", "not a snapshot"},
        {"cut in its header", good.substr(0, 10), "cut short in its header"},
        {"another format", otherVersion, "format 9"},
        {"cut short", good.substr(0, good.size() - 1), "cut short or too long"},
        {"bytes after it", good + "x", "cut short or too long"},
        {"a byte changed", flipped, "checksum"},
        {"a list longer than any game's", SaveGame(huge), "at state.RankNames: a count of 70000"},
        {"a table short of its places", SaveGame(shortTable),
         "the solo table has 2 entries for its 3 places"},
        {"a shown table past its places", SaveGame(longShownTable),
         "the hundred table has 11 entries for its 10 places"},
    };
    for (const Case& c : cases) {
        Game game;
        StartGame(game, 3);
        // Kept to show that a refused load changes nothing, even when the damage is found late in
        // the data.
        const Game before = game;
        const Result<> loaded = LoadGame(game, c.bytes);
        ASSERT_FALSE(loaded) << c.what;
        EXPECT_NE(loaded.error().find(c.reason), std::string::npos)
            << c.what << ": " << loaded.error();
        // Searching backwards from position 0 can match only at the start, so this demands the
        // prefix itself.
        EXPECT_EQ(loaded.error().rfind("snapshot: ", 0), 0u) << loaded.error();
        EXPECT_TRUE(game == before) << c.what;
    }
}

// A frame run and thrown away leaves nothing: no sound, no message, no save. Run again
// from the game before it, it does all of that once, as it did the first time.
TEST(Snapshot, ADiscardedRunLeavesNoEffectAndTheRunAgainDoesItAll) {
    ScoreFolder folder("snapshot");
    folder.Put("level.txt", testing::kGoodLevelFile);
    folder.Put("Rank.txt", testing::RankFileWith(testing::kExampleRankValues));
    const std::string rankBefore = folder.Get("Rank.txt");
    ScoreGame game(folder.Dir());
    game.Start();
    GameState& s = game.s;
    testing::EnterMode(s, Mode::Solo);
    s.FramesPerSecond = 40;
    s.Critters.resize(6);
    ResetMatch(s, game.form.game.random);
    s.TimeLimit = 1640;
    s.Elapsed = 100;
    // Five caught, and the last one where the player stands: caught in the first frame (a
    // sound), the match cleared in the next (a record, saved).
    for (TCritter& c : s.Critters) c.Dead = true;
    s.Critters[0].Dead = false;
    s.Critters[0].Rescuing = true;
    s.PlayerX = s.Critters[0].X;
    s.PlayerY = s.Critters[0].Y;
    s.Caught = s.CritterCount() - 1;
    // Copied once the match is fully prepared, since both runs have to begin from exactly this
    // state.
    const Game start = game.form.game;

    std::vector<FrameOutput> discarded;
    for (int frame = 0; frame < 3; ++frame) discarded.push_back(Step(game.form.game, FrameInput{}));
    // These two stop the test if the prepared match makes no sound or no record, because the
    // checks for missing effects would then pass without meaning anything.
    ASSERT_FALSE(discarded[0].sounds.empty()) << "the fixture's last critter must be caught";
    ASSERT_TRUE(discarded[1].scoresChanged) << "the fixture's match must make a record";
    EXPECT_EQ(folder.Get("Rank.txt"), rankBefore);
    EXPECT_TRUE(game.platform.waves.empty());
    EXPECT_TRUE(game.platform.messages.empty());
    EXPECT_EQ(game.platform.flips, 0);

    game.form.game = start;
    // RunFrame makes the same steps but also carries out their results: the sounds are played, the
    // record is saved and the screen is flipped once a frame, three times in all.
    for (int frame = 0; frame < 3; ++frame) game.form.RunFrame();
    EXPECT_EQ(game.form.log.sounds, discarded[0].sounds);
    EXPECT_EQ(game.form.log.entered, discarded[1].entered);
    // Keeps the comparison above from passing with two empty lists.
    EXPECT_FALSE(game.form.log.entered.empty());
    EXPECT_EQ(game.platform.waves, discarded[0].sounds);
    EXPECT_EQ(game.platform.flips, 3);
    EXPECT_NE(folder.Get("Rank.txt"), rankBefore);
}

}  // namespace
}  // namespace pekorin
