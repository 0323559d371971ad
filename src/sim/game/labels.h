// The frame's label steps: texts and visibility rebuilt from the game state every frame.
#pragma once

namespace pekorin {

class TForm1;

void ShowRunningScore(TForm1& form);
void ShowTitleControls(TForm1& form);
void UpdateTitleMenuItem(TForm1& form);
void ShowRankingCaptions(TForm1& form);
void ShowTitleInstruction(TForm1& form);
void ShowSoloCaptions(TForm1& form);
void ShowDeviceCaptions(TForm1& form);
void CountRecordTicks(TForm1& form);

}  // namespace pekorin
