// The texts in English. Kept to the widths of the Japanese ones: the controls do not grow.
#include "texts/texts.h"

namespace pekorin {

namespace {

// Each entry pairs a key with its text, and the order is part of the contract that the check below
// the table tests. A {} marks the place of a value, so an entry needs as many as its Japanese
// counterpart, with the values in the same order: HundredPlace has two, SoloPlace1 one. With 30
// for its value, TimeLeft reads "Time's up in 30 seconds, hey!". The spaces at the start of
// WindowCaption and TimeLeft belong to the text.
constexpr TextTable kEnglish = {{
    {Text::ApplicationTitle, "Pekorin's Expedition 2 (working title)"},
    {Text::WindowCaption, "  Pekorin's Expedition ~On the Afternoon Hill~ "},
    {Text::FieldTitle, "Pekorin's Expedition ~Afternoon Hill~"},
    {Text::TitleInstruction, "Skip the manual and your termites all die"},
    {Text::BackToTitle, "Back to title"},
    {Text::SpeedScale, "(slow)←its speed→(fast)"},
    {Text::CritterScale, "(few)←herd→(many)"},
    {Text::P1Mouse, "(´Д`) : Mouse"},
    {Text::P1Pad, "(´Д`) : Game pad"},
    {Text::P2Keyboard, "(·ω·) : Keyboard"},
    {Text::P2Pad, "(·ω·) : Game pad"},
    {Text::LifetimeHeading, "Dedication"},
    {Text::LifetimeGreeting, "Woo-hoo!"},
    {Text::LifetimeCount, "{} Pekorins"},
    {Text::SoloHeading, "1P ranking"},
    {Text::HundredHeading, "100 Critters"},
    {Text::Place1, "1st"},
    {Text::Place2, "2nd"},
    {Text::Place3, "3rd"},
    {Text::Place4, "4th"},
    {Text::Place5, "5th"},
    {Text::Place6, "6th"},
    {Text::Place7, "7th"},
    {Text::Place8, "8th"},
    {Text::Place9, "9th"},
    {Text::Place10, "10th"},
    {Text::HundredPlace, "{}: {}"},
    {Text::SoloPlace1, "1st: {}"},
    {Text::SoloPlace2, "2nd: {}"},
    {Text::SoloPlace3, "3rd: {}"},
    {Text::RunningScore, "Score now: {}"},
    {Text::TimeLeft, "              Time's up in {} seconds, hey!"},
    {Text::RankTitle, "Rank: {}"},
    {Text::GoroTitle, "Mr. Goro"},
    {Text::FourTitle, "Mr. Number Four"},
    {Text::ToTitleMenu, "To the title"},
    {Text::FilesDamaged, "Errorr errored errorringly (you fiddled with something, didn't you?)"},
    {Text::RankLinesRearranged,
     "The line breaks of Rank.txt were damaged, so the values that could be read were put "
     "back in their tables (the old file is kept as Rank.txt.bak)"},
    {Text::RankNotBackedUp, "Rank.txt is not saved: it cannot be kept as Rank.txt.bak ({})"},
    {Text::RankNotWrittenOver, "Rank.txt could not be read, so it is not written over ({})"},
    {Text::RankUnwritableChars, "Rank.txt is not saved: it holds characters it cannot keep"},
    {Text::RankNotSaved, "Rank.txt cannot be saved ({})"},
    {Text::ReplayCaption, "{} - replay, frame {}"},
    {Text::ReplayEnded, " (end)"},
    {Text::ReplayPaused, " (paused)"},
}};
// Tested while compiling, which is why the table is constexpr: one that fails does not build. The
// check is given the whole table, so put a new text at the same place in both languages.
static_assert(EveryTextInOrder(kEnglish));

}  // namespace

// A copy under a name for other files, as kEnglish itself stays inside the unnamed namespace. A
// const at namespace scope is local to its file unless it was declared extern before.
const TextTable kEnglishTexts = kEnglish;

// The titles of the level.txt the game ships, highest first. A player's own titles are
// shown as written.
const std::array<RankTitleName, 10> kEnglishRankTitles = {{
    {"ペコリン神", "Pekorin Deity"},
    {"伝説のつかみ手", "Legendary Catcher"},
    {"むれの王様", "King of the Herd"},
    {"名人ハンター", "Master Hunter"},
    {"つかみの達人", "Expert Grabber"},
    {"一人前ハンター", "Full-Fledged Hunter"},
    {"すばやい手", "Quick Hands"},
    {"草原の新星", "Rising Star of the Meadow"},
    {"かけだしハンター", "Rookie Hunter"},
    {"見習いハンター", "Apprentice Hunter"},
}};

}  // namespace pekorin
