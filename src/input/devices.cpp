// Not built yet: its owner replaces this file.
#include "input/devices.h"

#include "app/form.h"

namespace pekorin {

void PollPads(TForm1&) {}
void ToggleP1Device(TForm1&) {}
void ToggleP2Device(TForm1&) {}
void CentreTrackBarsOnArrows(TForm1&) {}
void SendHerdCommand(TForm1&) {}

}  // namespace pekorin
