#include "game/labels.h"

#include <string>

#include "game/form.h"

namespace pekorin {

void ShowRunningScore(TForm1& form) {
    if (form.state.Rules().runningScore)
        form.nowranking.caption = "ただいまのスコア" + form.state.TimeLeftText;
}

void ShowTitleControls(TForm1& form) {
    const bool title = form.state.OnTitle();
    for (Control* c : {&form.Hand1, &form.hand2, &form.Text1, &form.Text2}) c->visible = title;
}

void UpdateTitleMenuItem(TForm1& form) {
    form.N2.checked = form.state.OnTitle();
    form.N2.enabled = !form.state.OnTitle();
}

void ShowRankingCaptions(TForm1& form) {
    for (int n = 1; n <= 10; ++n)
        form.RankingLabels[n - 1]->caption =
            std::to_string(n) + "位は" + form.state.HundredTable[n - 1];
}

void ShowTitleInstruction(TForm1& form) {
    if (form.state.OnTitle()) form.Label3.caption = "説明書読まんとお前んちの白アリが全員死ぬぞ";
}

void ShowSoloCaptions(TForm1& form) {
    form.alranking1.caption = "一位は" + form.state.SoloTable[0];
    form.alranking2.caption = "二位は" + form.state.SoloTable[1];
    form.alranking3.caption = "三位は" + form.state.SoloTable[2];
}

void ShowDeviceCaptions(TForm1& form) {
    const GameState& s = form.state;
    if (s.P1Device == 1) form.joybutton1.caption = "(´皿`) ： ジョイパッド";
    if (s.P1Device == -1) form.joybutton1.caption = "(´皿`) ： マウス";
    if (s.P2Device == 1) form.joyButton2.caption = "(･ω･) ： ジョイパッド";
    if (s.P2Device == -1) form.joyButton2.caption = "(･ω･) ： キーボード";
}

void CountRecordTicks(TForm1& form) {
    if (form.state.HundredRecordMade || form.state.SoloRecordMade) ++form.state.RecordTicks;
}

}  // namespace pekorin
