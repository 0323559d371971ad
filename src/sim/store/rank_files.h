// "Rank.txt" and "level.txt" in the game's directory.
#pragma once

namespace pekorin {

class TForm1;

// Reads both files into the game state; reports a failure once in a message box.
void ReadRankFiles(TForm1& form);
// Turns the device texts into P1Device and P2Device.
void ConvertDevices(TForm1& form);
// Writes "Rank.txt" safely (never leaves a half-written file).
void WriteRankFile(TForm1& form);

}  // namespace pekorin
