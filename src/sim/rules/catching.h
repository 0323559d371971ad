// Catching, deaths and revival.
#pragma once

namespace pekorin {

class TForm1;

void CatchTest(TForm1& form, int i);
// Revival and push-apart of critter i against every critter of lower index.
void PairwiseStep(TForm1& form, int i);

}  // namespace pekorin
