// Not built yet: its owner replaces this file.
#include "rules/field_objects.h"

#include "app/form.h"

namespace pekorin {

void FireTouchTest(TForm1&) {}
void HazardPass(TForm1&) {}
void WallPass(GameState&, int) {}

}  // namespace pekorin
