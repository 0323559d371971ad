// Which tune plays, and looping it at its end.
#pragma once

namespace pekorin {

class TForm1;

void ChooseTune(TForm1& form);
void LoopTune(TForm1& form);

}  // namespace pekorin
