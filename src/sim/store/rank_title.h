// The lifetime count and the rank title under the play field.
#pragma once

namespace pekorin {

class TForm1;

void ShowRankTitle(TForm1& form);
void ShowLifetimeCount(TForm1& form);

}  // namespace pekorin
