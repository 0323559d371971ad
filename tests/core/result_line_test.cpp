/*
 * Checks the line of text that ResultLine makes from a finished match. Ended builds a whole Game
 * from a short description, and the tests compare the line for each kind of ending, then change
 * one condition at a time to see it go empty.
 */
#include "game/result_line.h"

#include <gtest/gtest.h>

#include <string>

#include "enter_mode.h"
#include "game/keyboard_play.h"
#include "texts/texts.h"

namespace pekorin {
namespace {

// A place of 0 means that the score did not get into the table.
struct Ending {
    const char* what;
    Mode mode;
    int critters, caught;
    bool timeUp;
    std::string score;
    int place;
    const char* says;  // in English, before the keys
};

// Builds a match whose end picture has just stood long enough for the line to show. Elapsed stays
// below TimeLimit even when timeUp is set, so an ending by time has to be told from the TimeUp
// flag.
Game Ended(const Ending& e, Language language) {
    Game game;
    GameState& s = game.state;
    testing::EnterMode(s, e.mode);
    s.Critters.resize(static_cast<size_t>(e.critters));
    s.Caught = e.caught;
    s.TimeUp = e.timeUp;
    s.TimeLimit = 1640;
    s.Elapsed = 200;
    // Every table gets the same score and place, so a case need not say which table its mode uses.
    for (TScoreTable& table : s.Tables) table.Score = e.score;
    for (auto& table : s.shown.tables) table.place = e.place;
    s.EndTicks = kEndPictureTicks;
    s.TextLanguage = language;
    return game;
}

TEST(ResultLine, SaysTheScoreAndPlaceOrWhyNoneOrWhoWon) {
    const Ending cases[] = {
        {"a record", Mode::Solo, 6, 6, false, "733", 1, "733 points: 1st place in the table!"},
        {"below the table", Mode::Solo, 6, 6, false, "20", 0,
         "20 points: not enough for the table"},
        {"too few critters", Mode::Solo, 2, 2, false, "0", 0,
         "0 points: fewer than 6 critters score nothing"},
        {"out of time", Mode::Solo, 6, 4, true, "", 0, "Out of time: 4 of 6 caught"},
        {"a hundred record", Mode::Hundred, 100, 100, false, "720", 3,
         "720 points: 3rd place in the table!"},
        {"the catcher won", Mode::Versus, 6, 6, false, "", 0,
         "Player 2 (·ω·) wins: every critter caught"},
        {"the herd won", Mode::Versus, 6, 5, true, "", 0, "Player 1 (´Д`) wins: the herd held out"},
    };
    for (const Ending& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            ResultLine(Ended(c, Language::English)),
            std::string(c.says) + "   " + std::string(Say(Language::English, Text::ResultKeys)));
        const std::string japanese = ResultLine(Ended(c, Language::Japanese));
        // The Japanese line is only searched for the key help; its other wording is left open.
        EXPECT_NE(japanese.find(Say(Language::Japanese, Text::ResultKeys)), std::string::npos)
            << japanese;
    }
}

TEST(ResultLine, IsEmptyUntilTheEndPictureHasStoodAndOutsideAMatchsEnd) {
    const Ending record{"", Mode::Solo, 6, 6, false, "733", 1, ""};
    Game soon = Ended(record, Language::English);
    // One tick short of the limit is still too early.
    soon.state.EndTicks = kEndPictureTicks - 1;
    EXPECT_EQ(ResultLine(soon), "");
    // 5 of 6 caught with time left is a match still running, so the line stays empty although
    // EndTicks is already high enough.
    Game playing = Ended({"", Mode::Solo, 6, 5, false, "", 0, ""}, Language::English);
    EXPECT_EQ(ResultLine(playing), "");
    Game title = Ended(record, Language::English);
    testing::EnterMode(title.state, Mode::Title);
    EXPECT_EQ(ResultLine(title), "");
}

}  // namespace
}  // namespace pekorin
