// Not built yet: its owner replaces this file.
#include "input/menu.h"

#include "app/form.h"

namespace pekorin {

void RearmMenuLatch(TForm1&) {}
void MoveOrChooseByDevices(TForm1&) {}
void HoverMenu(TForm1&) {}
void ClickMenu(TForm1&, int, int) {}
void ChooseMode(TForm1&, int) {}
void BackToTitle(TForm1&) {}
void DrawMenu(TForm1&) {}

}  // namespace pekorin
