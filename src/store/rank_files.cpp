// Not built yet: its owner replaces this file.
#include "store/rank_files.h"

#include "app/form.h"

namespace pekorin {

void ReadRankFiles(TForm1&) {}
void ConvertDevices(TForm1&) {}
void WriteRankFile(TForm1&) {}

}  // namespace pekorin
