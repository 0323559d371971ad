// When the player should hear about the game pads: a device set to a pad that is not
// there, a pad plugged in or pulled out, a two-player match without player 1's pad. What the
// devices do is the game's business and stays as it is; this only tells.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pekorin {

struct PadFacts {
    int32_t p1Device = 0;  // 1: game pad 1
    int32_t p2Device = 0;  // 1: game pad 2
    int padsConnected = 0;
    bool versusPlay = false;
    // Which pad plugged in game pads 1 and 2 are (from 1; 0 for none).
    int pad1At = 1;
    int pad2At = 2;

    bool Missing1() const { return p1Device == 1 && (pad1At < 1 || padsConnected < pad1At); }
    bool Missing2() const { return p2Device == 1 && (pad2At < 1 || padsConnected < pad2At); }
    bool operator==(const PadFacts&) const = default;
};

enum class PadNote { Missing1, Missing2, Connected, Removed, VersusWithoutPad };

class PadWatch {
  public:
    // What changed since the last look, in the order the notes are to be read; the first
    // look tells only of missing pads.
    std::vector<PadNote> Look(const PadFacts& now);

  private:
    std::optional<PadFacts> last_;
};

}  // namespace pekorin
