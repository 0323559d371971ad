/*
 * Checks how a cleared match is scored and ranked. A test prepares a match with StartMatch, fills
 * a score table, marks the critters caught with ClearAt and calls EnterScores, then reads the
 * tables, the lifetime count and the pending flags from the state. Where label colours matter,
 * ShowControls has to run after EnterScores and before the labels are read. The score comes from
 * the ticks left: all of them with a hundred critters, half of them in a one-player match with six
 * critters or more, none with fewer. The last test asks for places directly, without a match.
 */
#include "rules/scores.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "case_names.h"
#include "fake_platform.h"
#include "game/labels.h"
#include "rules/clock.h"
#include "rules/field_objects.h"
#include "world/reset_match.h"
#include "world/score_tables.h"

namespace pekorin {
namespace {

using testing::TestForm;

using Hundred = std::array<std::string, 10>;
using Solo = std::array<std::string, 3>;
// The arrays in the cases must be as long as the real tables, because whole tables are compared. A
// changed number of places stops the build here instead of failing every case.
static_assert(std::tuple_size_v<Hundred> == RowOf(ScoreTable::Hundred).places);
static_assert(std::tuple_size_v<Solo> == RowOf(ScoreTable::Solo).places);

// A table's entries as the state holds them.
template <size_t N>
std::vector<std::string> Entries(const std::array<std::string, N>& table) {
    // A vector compares by length as well as content, so a table that gained or lost an entry
    // fails the comparison too.
    return {table.begin(), table.end()};
}

// The mode and the number of critters are set before ResetMatch, which works on them. The limits
// come after it, so the expected scores rest on 800 and 1640 ticks whatever the reset left there.
void StartMatch(TestForm& t, bool hundred, int critters) {
    testing::EnterMode(t.s, hundred ? Mode::Hundred : Mode::Solo);
    t.s.FramesPerSecond = 40;
    t.s.SpeedBar = 3;
    t.s.Critters.resize(critters);
    ResetMatch(t.form.game.state, t.form.game.random);
    t.s.TimeLimit = hundred ? 800 : 1640;
    t.s.HurryAt = hundred ? 400 : 1360;
    t.s.PlayerX = 600;
    t.s.PlayerY = 10;
}

// Sets the Dead flags and the Caught count together, because a match counts as cleared by its
// count: a test that lowers Caught afterwards has an uncleared match although every critter is
// dead.
void ClearAt(TestForm& t, int elapsed) {
    t.s.Elapsed = elapsed;
    for (TCritter& c : t.s.Critters) c.Dead = true;
    t.s.Caught = t.s.CritterCount();
}

struct SoloScoreCase {
    int critters;
    int elapsed;
    int score;
};

// gtest wants unique names within a suite, and neither number is enough alone: six critters occur
// with two elapsed times, and 1000 elapsed ticks with two critter counts.
std::string Name(const SoloScoreCase& c) {
    return "critters" + std::to_string(c.critters) + "_elapsed" + std::to_string(c.elapsed);
}
void PrintTo(const SoloScoreCase& c, std::ostream* os) {
    *os << Name(c);
}

class SoloScore : public ::testing::TestWithParam<SoloScoreCase> {};

TEST_P(SoloScore, HalfTheTicksLeftForSixCrittersOrMore) {
    const SoloScoreCase& c = GetParam();
    TestForm t;
    StartMatch(t, false, c.critters);
    // Negative entries let even a score of 0 take the first place, so the cases that score nothing
    // can expect the same shift of the table as the others.
    t.s.Table(ScoreTable::Solo).Entries = {"-5", "-6", "-7"};
    t.s.LifetimeCount = 1000;
    ClearAt(t, c.elapsed);
    EnterScores(t.form.game.state, t.form.io);
    ShowControls(t.form.game);
    EXPECT_EQ(t.s.Table(ScoreTable::Solo).Score, std::to_string(c.score));
    EXPECT_EQ(t.s.LifetimeCount, 1000 + c.score);
    EXPECT_EQ(t.s.Table(ScoreTable::Solo).Entries,
              Entries(Solo{std::to_string(c.score), "-5", "-6"}));
    EXPECT_EQ(t.form.game.alranking1.color, clYellow);
    EXPECT_TRUE(t.s.Table(ScoreTable::Solo).RecordMade);
    // Both pending flags are cleared: the score has its place in the table and its points are in
    // the lifetime count.
    EXPECT_FALSE(t.s.Table(ScoreTable::Solo).EntryPending);
    EXPECT_FALSE(t.s.CountPending);
    EXPECT_TRUE(t.s.Table(ScoreTable::Hundred).Score.empty());
}

// The limit is 1640 ticks, so 6 critters at 1000 give 640 / 2 = 320. An odd remainder is rounded
// down: 1639 / 2 gives 819, and a single tick left gives 0. Five critters get 0 at the same moment
// that gives six of them 320.
INSTANTIATE_TEST_SUITE_P(Table, SoloScore,
                         ::testing::Values(SoloScoreCase{6, 1000, 320}, SoloScoreCase{5, 1000, 0},
                                           SoloScoreCase{2, 1, 0}, SoloScoreCase{10, 1, 819},
                                           SoloScoreCase{6, 1639, 0}),
                         testing::CaseName());

TEST(Scores, NothingBeforeEveryCritterIsDeadNorInATwoPlayerMatch) {
    TestForm t;
    StartMatch(t, false, 6);
    // A score at tick 100 would be 1540 / 2 = 770 and beat every entry, so an unchanged table
    // shows that nothing was entered.
    t.s.Table(ScoreTable::Solo).Entries = {"1", "1", "1"};
    ClearAt(t, 100);
    // One short of the six, although all are marked dead: the match is not over for the scores.
    t.s.Caught = 5;
    EnterScores(t.form.game.state, t.form.io);
    ShowControls(t.form.game);
    EXPECT_TRUE(t.s.CountPending);

    // Now the count is complete and only the two-player mode holds the score back. CountPending
    // must still be set from the first half, or this half would prove nothing.
    t.s.Caught = 6;
    testing::EnterMode(t.s, Mode::Versus);
    EnterScores(t.form.game.state, t.form.io);
    ShowControls(t.form.game);
    EXPECT_TRUE(t.s.CountPending);
    EXPECT_EQ(t.s.Table(ScoreTable::Solo).Entries, Entries(Solo{"1", "1", "1"}));
    EXPECT_TRUE(t.s.Table(ScoreTable::Solo).Score.empty());
}

struct InsertCase {
    Hundred before;
    int elapsed;
    Hundred after;
    int place;  // 0-based, -1 when the score does not enter
};

std::string Name(const InsertCase& c) {
    // A minus sign is not allowed in a gtest name, so the case without a place gets a word of its
    // own.
    return c.place < 0 ? "noPlace" : "place" + std::to_string(c.place);
}
void PrintTo(const InsertCase& c, std::ostream* os) {
    *os << Name(c);
}

class HundredInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(HundredInsert, GoesBelowEqualEntriesAndLightsItsLabel) {
    const InsertCase& c = GetParam();
    TestForm t;
    StartMatch(t, true, 100);
    t.s.Table(ScoreTable::Hundred).Entries = Entries(c.before);
    t.s.LifetimeCount = 7;
    ClearAt(t, c.elapsed);
    EnterScores(t.form.game.state, t.form.io);
    ShowControls(t.form.game);

    // Every tick left counts here, not half of them as in a one-player match.
    const int score = 800 - c.elapsed;
    EXPECT_EQ(t.s.Table(ScoreTable::Hundred).Score, std::to_string(score));
    EXPECT_EQ(t.s.LifetimeCount, 7 + score);
    EXPECT_EQ(t.s.Table(ScoreTable::Hundred).Entries, Entries(c.after));
    // Compares both ways: the label of the place taken must be yellow and the other nine must not
    // be. With a place of -1 no index matches, so none may be lit.
    for (size_t k = 0; k < 10; ++k)
        EXPECT_EQ(t.form.game.PlaceLabel(ScoreTable::Hundred, k).color == clYellow,
                  static_cast<int>(k) == c.place)
            << "label " << k;
    EXPECT_EQ(t.s.Table(ScoreTable::Hundred).RecordMade, c.place >= 0);
    // A score that finds no place leaves EntryPending set, while the lifetime count has already
    // taken its points.
    EXPECT_EQ(t.s.Table(ScoreTable::Hundred).EntryPending, c.place < 0);
    EXPECT_FALSE(t.s.Table(ScoreTable::Solo).RecordMade);
    // What a replay's check reports: the table, the score and its place counted from 1.
    std::vector<TableEntry> entered;
    // The cases count places from 0 and the log from 1, hence the added one. Without a place the
    // log must stay empty.
    if (c.place >= 0) entered.push_back({"hundred", score, c.place + 1});
    EXPECT_EQ(t.form.log.entered, entered);
}

// At 300 the score is 500: it goes below the 500 already there, to index 3, and the last entry,
// 10, drops out. At 780 it is 20, which beats a last entry of 10 but finds no place when that
// entry is 20 as well. At 1 it is 799 and pushes the whole table down.
INSTANTIATE_TEST_SUITE_P(
    Table, HundredInsert,
    ::testing::Values(
        InsertCase{{"900", "700", "500", "300", "250", "200", "150", "100", "50", "10"},
                   300,
                   {"900", "700", "500", "500", "300", "250", "200", "150", "100", "50"},
                   3},
        InsertCase{{"900", "700", "500", "300", "250", "200", "150", "100", "50", "10"},
                   780,
                   {"900", "700", "500", "300", "250", "200", "150", "100", "50", "20"},
                   9},
        InsertCase{{"900", "700", "500", "300", "250", "200", "150", "100", "50", "20"},
                   780,
                   {"900", "700", "500", "300", "250", "200", "150", "100", "50", "20"},
                   -1},
        InsertCase{{"5", "4", "3", "2", "1", "0", "0", "0", "0", "0"},
                   1,
                   {"799", "5", "4", "3", "2", "1", "0", "0", "0", "0"},
                   0}),
    testing::CaseName());

struct SoloInsertCase {
    Solo before;
    int elapsed;  // six critters: the score is half the ticks left
    Solo after;
    int place;  // 0-based, -1 when the score does not enter
};

std::string Name(const SoloInsertCase& c) {
    return "elapsed" + std::to_string(c.elapsed);
}
void PrintTo(const SoloInsertCase& c, std::ostream* os) {
    *os << Name(c);
}

class SoloInsert : public ::testing::TestWithParam<SoloInsertCase> {};

TEST_P(SoloInsert, GoesBelowEqualEntriesAndLightsItsLabel) {
    const SoloInsertCase& c = GetParam();
    TestForm t;
    StartMatch(t, false, 6);
    t.s.Table(ScoreTable::Solo).Entries = Entries(c.before);
    ClearAt(t, c.elapsed);
    EnterScores(t.form.game.state, t.form.io);
    ShowControls(t.form.game);
    EXPECT_EQ(t.s.Table(ScoreTable::Solo).Entries, Entries(c.after));
    // The one-player labels are named directly, so their order here must be that of the places,
    // best first.
    const Control* labels[] = {&t.form.game.alranking1, &t.form.game.alranking2,
                               &t.form.game.alranking3};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(labels[k]->color == clYellow, k == c.place) << "label " << k;
    // The other table's labels must keep their plain colour, which would show a score lit in the
    // wrong table.
    for (size_t k = 0; k < 10; ++k)
        EXPECT_EQ(t.form.game.PlaceLabel(ScoreTable::Hundred, k).color, clBtnFace);
    EXPECT_EQ(t.s.Table(ScoreTable::Solo).RecordMade, c.place >= 0);
    EXPECT_EQ(t.s.Table(ScoreTable::Solo).EntryPending, c.place < 0);
    EXPECT_FALSE(t.s.Table(ScoreTable::Hundred).RecordMade);
    std::vector<TableEntry> entered;
    if (c.place >= 0) entered.push_back({"solo", (1640 - c.elapsed) / 2, c.place + 1});
    EXPECT_EQ(t.form.log.entered, entered);
}

// The scores are 300, 200, 101 and 100. The first two equal an entry and go below it, 101 just
// beats the last entry, and 100 only equals it and stays out.
INSTANTIATE_TEST_SUITE_P(
    Table, SoloInsert,
    ::testing::Values(SoloInsertCase{{"300", "200", "100"}, 1040, {"300", "300", "200"}, 1},
                      SoloInsertCase{{"300", "200", "100"}, 1240, {"300", "200", "200"}, 2},
                      SoloInsertCase{{"300", "200", "100"}, 1438, {"300", "200", "101"}, 2},
                      SoloInsertCase{{"300", "200", "100"}, 1440, {"300", "200", "100"}, -1}),
    testing::CaseName());

// The score is 640 / 2 = 320, below the last entry of 700. EntryPending therefore stays set
// through all four calls, so it cannot be what stops the points from being added again;
// CountPending has to do that.
TEST(Scores, LifetimeGrowsOnceWhenTheScoreDoesNotEnter) {
    TestForm t;
    StartMatch(t, false, 6);
    t.s.Table(ScoreTable::Solo).Entries = {"900", "800", "700"};
    t.s.LifetimeCount = 50;
    ClearAt(t, 1000);
    for (int frame = 0; frame < 4; ++frame) EnterScores(t.form.game.state, t.form.io);
    ShowControls(t.form.game);
    EXPECT_EQ(t.s.LifetimeCount, 50 + 320);
    EXPECT_EQ(t.s.Table(ScoreTable::Solo).Entries, Entries(Solo{"900", "800", "700"}));
    EXPECT_TRUE(t.s.Table(ScoreTable::Solo).EntryPending);
    EXPECT_FALSE(t.s.Table(ScoreTable::Solo).RecordMade);
    EXPECT_EQ(t.form.game.alranking3.color, clBtnFace);
}

TEST(Scores, EntersOnlyOncePerMatch) {
    TestForm t;
    StartMatch(t, true, 100);
    // The score is 100. A second entry would go below the first but above the zeros, so it would
    // show as another 100 in second place.
    t.s.Table(ScoreTable::Hundred).Entries = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    ClearAt(t, 700);
    for (int frame = 0; frame < 3; ++frame) EnterScores(t.form.game.state, t.form.io);
    EXPECT_EQ(t.s.Table(ScoreTable::Hundred).Entries,
              Entries(Hundred{"100", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(t.s.LifetimeCount, 100);
}

// The fire goes on burning after the time is up; the clear that follows scores nothing.
TEST(Scores, ATimeUpMatchClearedByFireScoresZero) {
    for (bool hundred : {false, true}) {
        TestForm t;
        StartMatch(t, hundred, hundred ? 100 : 6);
        // An entry of -1 is beaten by 0, so a score of zero leaves a visible trace in the table
        // instead of merely finding no place.
        t.s.Table(ScoreTable::Hundred).Entries = {"-1", "-1", "-1", "-1", "-1",
                                                  "-1", "-1", "-1", "-1", "-1"};
        t.s.Table(ScoreTable::Solo).Entries = {"-1", "-1", "-1"};
        t.s.LifetimeCount = 10;
        t.s.Elapsed = t.s.TimeLimit;
        const TFieldObject& fire = t.s.FieldObjects[3];
        // Every critter is put just inside the fire, so that it can catch them without any of them
        // having to move there.
        for (TCritter& c : t.s.Critters) {
            c.X = fire.X + 5;
            c.Y = fire.Y + 5;
        }
        // HazardPass comes last in the loop, so EnterScores can see the burnt critters in the next
        // round at the earliest. In round 0 the time must be up with nothing caught yet, which
        // makes sure that the clear really follows the end of the time.
        for (int frame = 0; frame < 3; ++frame) {
            SetMatchLimits(t.form.game.state);
            RunClock(t.form.game.state);
            EnterScores(t.form.game.state, t.form.io);
            ShowControls(t.form.game);
            if (frame == 0) {
                EXPECT_TRUE(t.s.TimeUp);
                EXPECT_EQ(t.s.Caught, 0);
            }
            HazardPass(t.form.game.state, t.form.io);
        }
        EXPECT_EQ(t.s.Caught, t.s.CritterCount());
        EXPECT_EQ(
            hundred ? t.s.Table(ScoreTable::Hundred).Score : t.s.Table(ScoreTable::Solo).Score, "0")
            << hundred;
        EXPECT_EQ(hundred ? t.s.Table(ScoreTable::Hundred).Entries[0]
                          : t.s.Table(ScoreTable::Solo).Entries[0],
                  "0")
            << hundred;
        EXPECT_EQ(t.s.LifetimeCount, 10);
    }
}

// Entries that are not decimal integers rank below every score and are overwritten by
// the first score that reaches them; the good entries around them are kept.
struct DamagedCase {
    const char* name;
    Solo before;
    int critters;
    int elapsed;
    Solo after;
};

std::string Name(const DamagedCase& c) {
    return c.name;
}
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << Name(c);
}

class DamagedTable : public ::testing::TestWithParam<DamagedCase> {};

// The score goes to the first entry that it beats, and a damaged one counts as beaten. There it is
// overwritten, not moved down, so the entries after it stay where they are.
TEST_P(DamagedTable, ADamagedEntryGivesWayToTheNextScore) {
    const DamagedCase& c = GetParam();
    TestForm t;
    StartMatch(t, false, c.critters);
    t.s.Table(ScoreTable::Solo).Entries = Entries(c.before);
    ClearAt(t, c.elapsed);
    EXPECT_NO_THROW(EnterScores(t.form.game.state, t.form.io));
    EXPECT_EQ(t.s.Table(ScoreTable::Solo).Entries, Entries(c.after));
    EXPECT_TRUE(t.s.Table(ScoreTable::Solo).RecordMade);
}

// A score of 60 replaces x below 100, but 150 goes in above 100 and moves x down like any other
// entry, dropping 50. Taking the damaged place can leave the table out of order: 5 replaces an
// empty first entry above 7. A plus sign, a leading space, trailing letters or a number too large
// for 32 bits all make an entry damaged.
INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedTable,
    ::testing::Values(
        DamagedCase{"letterTakenByTheScore", {"100", "x", "50"}, 6, 1520, {"100", "60", "50"}},
        DamagedCase{"letterPushedDown", {"100", "x", "50"}, 6, 1340, {"150", "100", "x"}},
        DamagedCase{"emptyTaken", {"", "7", "3"}, 6, 1630, {"5", "7", "3"}},
        DamagedCase{"plusSignTaken", {"+5", "5", "3"}, 5, 1000, {"0", "5", "3"}},
        DamagedCase{"trailingLettersTaken", {"9", "12abc", "3"}, 6, 1630, {"9", "5", "3"}},
        DamagedCase{"tooLongTaken", {"9", "99999999999", "3"}, 6, 1630, {"9", "5", "3"}},
        DamagedCase{"leadingSpaceTaken", {"9", " 8", "3"}, 6, 1630, {"9", "5", "3"}},
        // A negative entry is a number and keeps its place above a lower one.
        DamagedCase{"negativeKeepsItsPlace", {"10", "-2", "-3"}, 5, 1000, {"10", "0", "-2"}}),
    testing::CaseName());

// What a replay's check asks of another game's tables: each table by the name its entries
// carry, and the place a score would take there, below the equal entries.
TEST(PlaceFor, EachTableByItsNameAndItsOwnEntries) {
    GameState s;
    s.Table(ScoreTable::Solo).Entries = Entries(Solo{"700", "500", "300"});
    s.Table(ScoreTable::Hundred).Entries =
        Entries(Hundred{"90", "80", "70", "60", "50", "40", "30", "20", "10", "5"});
    // Places count from 1, and no value means that the score stays out. In the one-player table
    // 500 equals the second entry and gets place 3; in the other, 6 beats only the last entry,
    // while 5 equals it and gets none.
    const struct {
        const char* table;
        int32_t score;
        std::optional<int> place;
    } cases[] = {
        {"solo", 701, 1},   {"solo", 500, 3},   {"solo", 299, std::nullopt},  {"hundred", 95, 1},
        {"hundred", 60, 5}, {"hundred", 6, 10}, {"hundred", 5, std::nullopt},
    };
    for (const auto& c : cases) {
        const ScoreTableRow* row = TableNamed(c.table);
        ASSERT_NE(row, nullptr) << c.table;
        EXPECT_EQ(row->name, c.table);
        EXPECT_EQ(PlaceFor(s, row->table, c.score), c.place) << c.table << " " << c.score;
    }
    // An unknown name gives a null row, so callers have to check before using it. Names are
    // matched with their case.
    EXPECT_EQ(TableNamed("versus"), nullptr);
    EXPECT_EQ(TableNamed("Solo"), nullptr) << "the trace's prefix is no name";
}

}  // namespace
}  // namespace pekorin
