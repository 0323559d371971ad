// The title menu: latch, cursor, pointing, clicking, choosing a mode and going back.
#pragma once

namespace pekorin {

class TForm1;

void RearmMenuLatch(TForm1& form);
void MoveOrChooseByDevices(TForm1& form);
void HoverMenu(TForm1& form);
void ClickMenu(TForm1& form, int x, int y);
void ChooseMode(TForm1& form, int item);
void BackToTitle(TForm1& form);
void DrawMenu(TForm1& form);

}  // namespace pekorin
