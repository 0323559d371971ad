#include "game/labels.h"

#include <stdexcept>
#include <string>

#include "game/game.h"
#include "texts/texts.h"

namespace pekorin {

namespace {

// Whole seconds left, rounded up; a count that has just run past zero shows 0, never -0.
std::string SecondsLeftText(int32_t ticksLeft, int32_t framesPerSecond) {
    if (framesPerSecond == 0) throw std::domain_error("FramesPerSecond is 0");
    const Extended seconds = Ceil(Extended(ticksLeft) / Extended(framesPerSecond));
    return std::to_string(seconds.ToInt32());
}

// A table's label: yellow for the place this match's score took.
uint32_t PlaceColour(int place, int scorePlace) {
    return place == scorePlace ? clYellow : clBtnFace;
}

void ShowRankLine(const Shown& shown, Language language, Control& line) {
    switch (shown.rankLine) {
        case Shown::RankLine::StartUp:
            break;
        case Shown::RankLine::Title:
            line.caption =
                Say(language, Text::RankTitle, {RankTitleIn(language, shown.rankLineText)});
            break;
        case Shown::RankLine::TitleOfFives:
            line.caption = Say(language, Text::RankTitle, {Say(language, Text::GoroTitle)});
            break;
        case Shown::RankLine::TitleOfFours:
            line.caption = Say(language, Text::RankTitle, {Say(language, Text::FourTitle)});
            break;
        case Shown::RankLine::Score:
            line.caption = Say(language, Text::RunningScore, {shown.rankLineText});
            break;
    }
}

void ShowTables(Game& form) {
    const Shown& shown = form.state.shown;
    const Language language = form.state.TextLanguage;
    for (int n = 1; n <= 10; ++n) {
        Control* label = form.RankingLabels()[n - 1];
        const Text place = static_cast<Text>(static_cast<int>(Text::Place1) + n - 1);
        label->caption =
            Say(language, Text::HundredPlace, {Say(language, place), shown.hundredTable[n - 1]});
        label->color = PlaceColour(n, shown.hundredPlace);
    }
    Control* solo[] = {&form.alranking1, &form.alranking2, &form.alranking3};
    constexpr Text kSoloPlaces[] = {Text::SoloPlace1, Text::SoloPlace2, Text::SoloPlace3};
    for (int n = 1; n <= 3; ++n) {
        solo[n - 1]->caption = Say(language, kSoloPlaces[n - 1], {shown.soloTable[n - 1]});
        solo[n - 1]->color = PlaceColour(n, shown.soloPlace);
    }
}

// The instruction on the title screen; in a match the clock, in words and as a bar that
// turns red in the hurry phase. Back on the title the bar keeps the last match's time.
void ShowClock(Game& form) {
    const GameState& s = form.state;
    const std::optional<int32_t> ticksLeft = s.shown.ticksLeft;
    if (ticksLeft) {
        form.Label4.width = *ticksLeft / 6;
        form.Label4.color = s.shown.hurry ? clRed : clAqua;
    }
    if (s.OnTitle())
        form.Label3.caption = Say(s.TextLanguage, Text::TitleInstruction);
    else if (ticksLeft)
        form.Label3.caption =
            Say(s.TextLanguage, Text::TimeLeft, {SecondsLeftText(*ticksLeft, s.FramesPerSecond)});
}

// The track bars, which only the title screen shows, and the menu item back to it.
void ShowTitleControls(Game& form) {
    const GameState& s = form.state;
    form.hand2.SetPosition(s.SpeedBar);
    form.Hand1.SetPosition(s.CritterBar);
    for (Control* c : {&form.Hand1, &form.hand2, &form.Text1, &form.Text2})
        c->visible = s.OnTitle();
    form.N2.checked = s.OnTitle();
    form.N2.enabled = !s.OnTitle();
}

void ShowDevices(Game& form) {
    const GameState& s = form.state;
    const Language language = s.TextLanguage;
    if (s.P1Device == 1) form.joybutton1.caption = Say(language, Text::P1Pad);
    if (s.P1Device == -1) form.joybutton1.caption = Say(language, Text::P1Mouse);
    if (s.P2Device == 1) form.joyButton2.caption = Say(language, Text::P2Pad);
    if (s.P2Device == -1) form.joyButton2.caption = Say(language, Text::P2Keyboard);
}

}  // namespace

void ShowRunningScore(GameState& s) {
    if (!s.Rules().runningScore) return;
    s.shown.rankLine = Shown::RankLine::Score;
    s.shown.rankLineText = s.TimeLeftText;
}

void NoteShownTables(GameState& s) {
    s.shown.hundredTable = s.HundredTable;
    s.shown.soloTable = s.SoloTable;
}

void CountRecordTicks(GameState& s) {
    if (s.HundredRecordMade || s.SoloRecordMade) ++s.RecordTicks;
}

void ShowControls(Game& form) {
    const Shown& shown = form.state.shown;
    const Language language = form.state.TextLanguage;
    ShowRankLine(shown, language, form.nowranking);
    if (shown.lifetimeCount)
        form.allranking1.caption =
            Say(language, Text::LifetimeCount, {std::to_string(*shown.lifetimeCount)});
    ShowTables(form);
    ShowTitleControls(form);
    ShowDevices(form);
    ShowClock(form);
}

}  // namespace pekorin
