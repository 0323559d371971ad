// Not built yet: its owner replaces this file.
#include "present/music.h"

#include "app/form.h"

namespace pekorin {

void ChooseTune(TForm1&) {}
void LoopTune(TForm1&) {}

}  // namespace pekorin
