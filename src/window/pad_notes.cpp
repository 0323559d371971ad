#include "window/pad_notes.h"

namespace pekorin {

std::vector<PadNote> PadWatch::Look(const PadFacts& now) {
    std::vector<PadNote> notes;
    const bool missing1 = now.Missing1();
    const bool missing2 = now.Missing2();
    if (!last_) {
        if (missing1) notes.push_back(PadNote::Missing1);
        if (missing2) notes.push_back(PadNote::Missing2);
        last_ = now;
        return notes;
    }
    const PadFacts before = *last_;
    last_ = now;
    if (now.padsConnected > before.padsConnected) notes.push_back(PadNote::Connected);
    // Told when the device is switched to a missing pad, or its pad goes away; that note
    // says more than the one about a pad removed.
    const bool newly1 = missing1 && !before.Missing1();
    const bool newly2 = missing2 && !before.Missing2();
    if (now.padsConnected < before.padsConnected && !newly1 && !newly2)
        notes.push_back(PadNote::Removed);
    if (newly1) notes.push_back(PadNote::Missing1);
    if (newly2) notes.push_back(PadNote::Missing2);
    if (now.versusPlay && !before.versusPlay && (now.p1Device != 1 || missing1))
        notes.push_back(PadNote::VersusWithoutPad);
    return notes;
}

}  // namespace pekorin
