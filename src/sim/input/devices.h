// The two players' devices: game pads, the device buttons, the herd command and the
// title screen's track-bar rule.
#pragma once

namespace pekorin {

class TForm1;

void PollPads(TForm1& form);
void ToggleP1Device(TForm1& form);
void ToggleP2Device(TForm1& form);
void CentreTrackBarsOnArrows(TForm1& form);
void SendHerdCommand(TForm1& form);

}  // namespace pekorin
