// Not built yet: its owner replaces this file.
#include "rules/clock.h"

#include "app/form.h"

namespace pekorin {

void SetMatchLimits(TForm1&) {}
void RunClock(TForm1&) {}

}  // namespace pekorin
