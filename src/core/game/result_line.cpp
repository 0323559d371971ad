#include "game/result_line.h"

#include "game/keyboard_play.h"
#include "texts/texts.h"

namespace pekorin {

namespace {

constexpr int32_t kFewestThatScore = 6;

std::string Outcome(const GameState& s) {
    const Language language = s.TextLanguage;
    const bool cleared = s.Caught == s.CritterCount();
    const ModeRules& rules = s.Rules();
    if (rules.table == ScoreTable::None)
        return std::string(Say(language, cleared ? Text::ResultCatcherWon : Text::ResultHerdWon));
    if (!cleared)
        return Say(language, Text::ResultOutOfTime,
                   {std::to_string(s.Caught), std::to_string(s.CritterCount())});
    const bool solo = rules.table == ScoreTable::Solo;
    const std::string& score = solo ? s.SoloScore : s.HundredScore;
    const int place = solo ? s.shown.soloPlace : s.shown.hundredPlace;
    if (place > 0) {
        const Text name = static_cast<Text>(static_cast<int>(Text::Place1) + place - 1);
        return Say(language, Text::ResultPlace, {score, Say(language, name)});
    }
    if (solo && s.CritterCount() < kFewestThatScore)
        return Say(language, Text::ResultTooFew, {score});
    return Say(language, Text::ResultNoPlace, {score});
}

}  // namespace

std::string ResultLine(const Game& game) {
    const GameState& s = game.state;
    const bool over = s.InMatch() && (s.Caught == s.CritterCount() || s.TimeUp);
    if (!over || s.EndTicks < kEndPictureTicks) return {};
    return Outcome(s) + "   " + std::string(Say(s.TextLanguage, Text::ResultKeys));
}

}  // namespace pekorin
