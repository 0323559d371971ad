// Not built yet: its owner replaces this file.
#include "rules/catching.h"

#include "app/form.h"

namespace pekorin {

void CatchTest(TForm1&, int) {}
void PairwiseStep(TForm1&, int) {}

}  // namespace pekorin
