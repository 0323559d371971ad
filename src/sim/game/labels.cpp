#include "game/labels.h"

#include <stdexcept>
#include <string>

#include "game/form.h"

namespace pekorin {

namespace {

constexpr const char* kInstruction = "説明書読まんとお前んちの白アリが全員死ぬぞ";
constexpr const char* kRankTitlePrefix = "格付 ：";
constexpr const char* kRunningScorePrefix = "ただいまのスコア";
constexpr const char* kSoloPlaces[] = {"一位は", "二位は", "三位は"};

// Whole seconds left, rounded up; a count that has just run past zero shows 0, never -0.
std::string SecondsLeftText(int32_t ticksLeft, int32_t framesPerSecond) {
    if (framesPerSecond == 0) throw std::domain_error("FramesPerSecond is 0");
    // With 40 frames a second, 41 ticks give 1.025 and show as 2, while 40 ticks show as 1.
    const Extended seconds = Ceil(Extended(ticksLeft) / Extended(framesPerSecond));
    return std::to_string(seconds.ToInt32());
}

// A table's label: yellow for the place this match's score took.
uint32_t PlaceColour(int place, int scorePlace) {
    // Places count from 1, so a scorePlace of 0 colours no line yellow.
    return place == scorePlace ? clYellow : clBtnFace;
}

void ShowRankLine(const Shown& shown, Control& line) {
    switch (shown.rankLine) {
        case Shown::RankLine::StartUp:
            break;
        case Shown::RankLine::Title:
            line.caption = kRankTitlePrefix + shown.rankLineText;
            break;
        case Shown::RankLine::TitleOfFives:
            line.caption = std::string(kRankTitlePrefix) + "五郎さん";
            break;
        case Shown::RankLine::TitleOfFours:
            line.caption = std::string(kRankTitlePrefix) + "四番さん";
            break;
        case Shown::RankLine::Score:
            line.caption = kRunningScorePrefix + shown.rankLineText;
            break;
    }
}

void ShowTables(TForm1& form) {
    const Shown& shown = form.state.shown;
    for (int n = 1; n <= 10; ++n) {
        Control* label = form.RankingLabels[n - 1];
        if (!label) continue;
        label->caption = std::to_string(n) + "位は" + shown.hundredTable[n - 1];
        label->color = PlaceColour(n, shown.hundredPlace);
    }
    Control* solo[] = {&form.alranking1, &form.alranking2, &form.alranking3};
    for (int n = 1; n <= 3; ++n) {
        solo[n - 1]->caption = kSoloPlaces[n - 1] + shown.soloTable[n - 1];
        solo[n - 1]->color = PlaceColour(n, shown.soloPlace);
    }
}

// The instruction on the title screen; in a match the clock, in words and as a bar that
// turns red in the hurry phase. Back on the title the bar keeps the last match's time.
void ShowClock(TForm1& form) {
    const GameState& s = form.state;
    const std::optional<int32_t> ticksLeft = s.shown.ticksLeft;
    if (ticksLeft) {
        form.Label4.width = *ticksLeft / 6;
        form.Label4.color = s.shown.hurry ? clRed : clAqua;
    }
    if (s.OnTitle())
        form.Label3.caption = kInstruction;
    else if (ticksLeft)
        form.Label3.caption = "　　　　　　　時間切れまであと" +
                              SecondsLeftText(*ticksLeft, s.FramesPerSecond) + "秒ですよん";
}

// The track bars, which only the title screen shows, and the menu item back to it.
void ShowTitleControls(TForm1& form) {
    const GameState& s = form.state;
    // Carries a change made in the state, such as by CentreTrackBarsOnArrows, to the bars;
    // TakeTrackBars would otherwise undo it next frame.
    form.hand2.SetPosition(s.SpeedBar);
    form.Hand1.SetPosition(s.CritterBar);
    for (Control* c : {&form.Hand1, &form.hand2, &form.Text1, &form.Text2})
        c->visible = s.OnTitle();
    form.N2.checked = s.OnTitle();
    form.N2.enabled = !s.OnTitle();
}

void ShowDevices(TForm1& form) {
    const GameState& s = form.state;
    if (s.P1Device == 1) form.joybutton1.caption = "(´皿`) ： ジョイパッド";
    if (s.P1Device == -1) form.joybutton1.caption = "(´皿`) ： マウス";
    if (s.P2Device == 1) form.joyButton2.caption = "(･ω･) ： ジョイパッド";
    if (s.P2Device == -1) form.joyButton2.caption = "(･ω･) ： キーボード";
}

}  // namespace

void ShowRunningScore(GameState& s) {
    if (!s.Rules().runningScore) return;
    s.shown.rankLine = Shown::RankLine::Score;
    s.shown.rankLineText = s.TimeLeftText;
}

void NoteShownTables(GameState& s) {
    // Copies, so that EnterScores can change the real tables later in the frame without touching
    // what is shown.
    s.shown.hundredTable = s.HundredTable;
    s.shown.soloTable = s.SoloTable;
}

void CountRecordTicks(GameState& s) {
    if (s.HundredRecordMade || s.SoloRecordMade) ++s.RecordTicks;
}

void ShowControls(TForm1& form) {
    const Shown& shown = form.state.shown;
    ShowRankLine(shown, form.nowranking);
    if (shown.lifetimeCount)
        form.allranking1.caption = std::to_string(*shown.lifetimeCount) + "ペコリン";
    ShowTables(form);
    ShowTitleControls(form);
    ShowDevices(form);
    ShowClock(form);
}

}  // namespace pekorin
