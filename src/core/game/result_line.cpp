/*
 * Words the end of a match: ResultLine decides whether there is anything to say yet, and Outcome
 * takes the first case that fits, so a match without a table is settled before a score or place is
 * looked up.
 */
#include "game/result_line.h"

#include "game/keyboard_play.h"
#include "texts/texts.h"
#include "world/score_tables.h"

namespace pekorin {

namespace {

std::string Outcome(const GameState& s) {
    const Language language = s.TextLanguage;
    const bool cleared = s.Caught == s.CritterCount();
    const std::optional<ScoreTable> table = s.Rules().table;
    if (!table)
        return std::string(Say(language, cleared ? Text::ResultCatcherWon : Text::ResultHerdWon));
    if (!cleared)
        return Say(language, Text::ResultOutOfTime,
                   {std::to_string(s.Caught), std::to_string(s.CritterCount())});
    const std::string& score = s.Table(*table).Score;
    // Places count from 1 and anything lower means the score took none, so place 3 reads the name
    // at Place1 + 2.
    if (const int place = s.shown.Table(*table).place; place > 0) {
        const Text name = static_cast<Text>(static_cast<int>(Text::Place1) + place - 1);
        return Say(language, Text::ResultPlace, {score, Say(language, name)});
    }
    // Time was left, yet the match scored nothing: it had too few critters to count.
    const ClearedMatch match{s.Caught, s.TimeLimit - s.Elapsed};
    if (match.ticksLeft > 0 && RowOf(*table).score(match) == 0)
        return Say(language, Text::ResultTooFew, {score});
    return Say(language, Text::ResultNoPlace, {score});
}

}  // namespace

std::string ResultLine(const Game& game) {
    const GameState& s = game.state;
    const bool over = s.InMatch() && (s.Caught == s.CritterCount() || s.TimeUp);
    // GoOnAfterMatch counts EndTicks up to this same limit before it heeds a key, so the line
    // naming the keys waits with them.
    if (!over || s.EndTicks < kEndPictureTicks) return {};
    return Outcome(s) + "   " + std::string(Say(s.TextLanguage, Text::ResultKeys));
}

}  // namespace pekorin
