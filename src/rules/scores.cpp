// Not built yet: its owner replaces this file.
#include "rules/scores.h"

#include "app/form.h"

namespace pekorin {

void EnterScores(TForm1&) {}

}  // namespace pekorin
