#pragma once

namespace pekorin {

class TForm1;

// Shows the lifetime count and rank title, then puts the match back to its start values.
void ResetMatch(TForm1& form);

}  // namespace pekorin
