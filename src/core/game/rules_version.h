// The version of the game's rules: everything that decides what a frame does with the same
// inputs (the rules, their numbers, the random numbers, the starting files' meaning). It
// goes up only when a change makes a recorded session play differently, which the golden
// replays show at once; a release that changes no rule keeps every older replay valid.
#pragma once

namespace pekorin {

inline constexpr int kRulesVersion = 1;

}  // namespace pekorin
