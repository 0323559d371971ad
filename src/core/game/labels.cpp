#include "game/labels.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "game/game.h"
#include "texts/texts.h"
#include "world/score_tables.h"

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

// Writes a caption where it changed, through one buffer kept between frames, so that a
// frame that changes nothing allocates nothing.
void Write(std::string& caption, Language language, Text text,
           std::initializer_list<std::string_view> values) {
    thread_local std::string said;
    SayInto(said, language, text, values);
    if (caption != said) caption = said;
}

void ShowRankLine(const Shown& shown, Language language, Control& line) {
    switch (shown.rankLine) {
        case Shown::RankLine::StartUp:
            break;
        case Shown::RankLine::Title:
            Write(line.caption, language, Text::RankTitle,
                  {RankTitleIn(language, shown.rankLineText)});
            break;
        case Shown::RankLine::TitleOfFives:
            Write(line.caption, language, Text::RankTitle, {Say(language, Text::GoroTitle)});
            break;
        case Shown::RankLine::TitleOfFours:
            Write(line.caption, language, Text::RankTitle, {Say(language, Text::FourTitle)});
            break;
        case Shown::RankLine::Score:
            Write(line.caption, language, Text::RunningScore, {shown.rankLineText});
            break;
    }
}

// A place's label as the table's row words it: `place` from 0.
void WritePlace(std::string& caption, const ScoreTableRow& row, Language language, size_t place,
                const std::string& entry) {
    if (row.placeLabel) {
        const auto name = static_cast<Text>(static_cast<size_t>(Text::Place1) + place);
        return Write(caption, language, *row.placeLabel, {Say(language, name), entry});
    }
    Write(caption, language, row.ownPlaceLabels[place], {entry});
}

void ShowTables(Game& form) {
    const Shown& shown = form.state.shown;
    const Language language = form.state.TextLanguage;
    for (const ScoreTableRow& row : kScoreTables) {
        const ShownTable& table = shown.Table(row.table);
        for (size_t k = 0; k < row.places; ++k) {
            Control& label = form.PlaceLabel(row.table, k);
            WritePlace(label.caption, row, language, k, table.entries[k]);
            label.color = PlaceColour(static_cast<int>(k) + 1, table.place);
        }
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
        Write(form.Label3.caption, s.TextLanguage, Text::TimeLeft,
              {SecondsLeftText(*ticksLeft, s.FramesPerSecond)});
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
    for (const ScoreTableRow& row : kScoreTables)
        s.shown.Table(row.table).entries = s.Table(row.table).Entries;
}

void CountRecordTicks(GameState& s) {
    if (s.AnyRecordMade()) ++s.RecordTicks;
}

void ShowControls(Game& form) {
    const Shown& shown = form.state.shown;
    const Language language = form.state.TextLanguage;
    ShowRankLine(shown, language, form.nowranking);
    if (shown.lifetimeCount)
        Write(form.allranking1.caption, language, Text::LifetimeCount,
              {std::to_string(*shown.lifetimeCount)});
    ShowTables(form);
    ShowTitleControls(form);
    ShowDevices(form);
    ShowClock(form);
}

}  // namespace pekorin
