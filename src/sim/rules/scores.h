// Scoring a cleared match into its table and the lifetime count.
#pragma once

#include <array>
#include <string>

namespace pekorin {

class TForm1;

void EnterScores(TForm1& form);

}  // namespace pekorin
