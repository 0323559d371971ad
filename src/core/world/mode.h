// What the game is doing: the title screen or one of the three matches. Each mode has one
// row of rules, so that a new mode is a new row and the code that asks a row stays as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

namespace pekorin {

// In the order of kModeRules' rows.
enum class Mode { Title, Solo, Hundred, Versus, Count };

// The score tables, in the order of kScoreTables' rows (world/score_tables.h).
enum class ScoreTable { Solo, Hundred, Count };

struct ModeRules {
    Mode mode = Mode::Title;
    // The title menu's item (1, 2, …) that starts the mode; 0 for the title screen.
    int menuItem = 0;
    // A match runs: the clock, the hazards, the match tunes and the results.
    bool match = false;

    // The clock, in ticks: the whole match and the start of the hurry phase. A mode
    // without a limit of its own (the title screen) leaves the last ones standing.
    int32_t timeLimit = 0;
    int32_t hurryAt = 0;
    // The player's top step; 0 follows the speed bar.
    int32_t fixedSpeed = 0;
    // The hurry phase's faster top step, in tenths of the normal one; 0 for none.
    int32_t hurryTenths = 0;
    // How many critters the match has; 0 follows the critter bar.
    int32_t fixedCritters = 0;

    // Where a cleared match's score goes; none for a mode that keeps no table.
    std::optional<ScoreTable> table = std::nullopt;
    // The line under the field shows the running score rather than the rank title.
    bool runningScore = false;

    // Player 1's game pad steers the whole herd.
    bool herdSteered = false;
    // Critters near the player take fright and flee.
    bool crittersFlee = false;
    // Critters fetch their dead from the meadow, each deciding for itself every frame.
    bool crittersRescue = false;
    // Far from the player the herd spreads out.
    bool herdSpreads = false;
    // Critters meet: they revive each other and push apart.
    bool crittersMeet = false;
    // The net lies on the field, drawn and slowing the player.
    bool net = false;
    // Every critter's speed and flight strength, set every frame; a strength of 0 leaves
    // the one a critter has.
    double critterSpeed = 0.0;
    int32_t fleeStrength = 0;
    // Where the fire moves to while critters rescue: left of the meadow and from the top.
    int32_t fireLeftOfMeadow = 0;
    int32_t fireTop = 0;
};

inline constexpr ModeRules kModeRules[] = {
    {.mode = Mode::Title,
     .herdSteered = true,
     .crittersFlee = true,
     .net = true,
     .critterSpeed = 4.0,
     .fleeStrength = 3},
    {.mode = Mode::Solo,
     .menuItem = 1,
     .match = true,
     .timeLimit = 1640,
     .hurryAt = 1360,
     .hurryTenths = 15,
     .table = ScoreTable::Solo,
     .crittersFlee = true,
     .crittersRescue = true,
     .herdSpreads = true,
     .crittersMeet = true,
     .net = true,
     .critterSpeed = 4.2,
     .fleeStrength = 3,
     .fireLeftOfMeadow = 95,
     .fireTop = 70},
    {.mode = Mode::Hundred,
     .menuItem = 2,
     .match = true,
     .timeLimit = 800,
     .hurryAt = 400,
     .fixedSpeed = 6,
     .hurryTenths = 15,
     .fixedCritters = 100,
     .table = ScoreTable::Hundred,
     .runningScore = true,
     .crittersFlee = true,
     .crittersRescue = true,
     .critterSpeed = 4.0,
     .fleeStrength = 2,
     .fireLeftOfMeadow = 80,
     .fireTop = 65},
    {.mode = Mode::Versus,
     .menuItem = 3,
     .match = true,
     .timeLimit = 1640,
     .hurryAt = 1360,
     .hurryTenths = 16,
     .herdSteered = true,
     .crittersMeet = true,
     .net = true,
     .critterSpeed = 3.5},
};

inline constexpr size_t kModeCount = static_cast<size_t>(Mode::Count);

// How many items the title menu has: one for each mode an item starts.
constexpr int MenuItemCount() {
    int count = 0;
    for (const ModeRules& r : kModeRules)
        if (r.menuItem != 0) ++count;
    return count;
}

// A row for every mode, in the enum's order, and the menu's items numbered 1, 2, … with
// none left out and none twice.
constexpr bool EveryModeInOrder() {
    if (std::size(kModeRules) != kModeCount) return false;
    for (size_t i = 0; i < kModeCount; ++i)
        if (kModeRules[i].mode != static_cast<Mode>(i)) return false;
    for (int item = 1; item <= MenuItemCount(); ++item) {
        int starting = 0;
        for (const ModeRules& r : kModeRules)
            if (r.menuItem == item) ++starting;
        if (starting != 1) return false;
    }
    return true;
}
static_assert(EveryModeInOrder(),
              "kModeRules: a row out of the enum's order, or a menu item "
              "started by no mode or by two");

constexpr const ModeRules& RulesOf(Mode mode) {
    return kModeRules[static_cast<int>(mode)];
}

// The mode that the title menu's item starts; the title screen for an item that is none.
constexpr Mode ModeOfMenuItem(int item) {
    for (const ModeRules& r : kModeRules)
        if (r.menuItem != 0 && r.menuItem == item) return r.mode;
    return Mode::Title;
}

// The mode as the four flags that the trace has always shown.
struct ModeFlags {
    bool titleShown, soloPlay, hundredPlay, versusPlay;
};

constexpr ModeFlags FlagsOf(Mode mode) {
    return {mode == Mode::Title, mode == Mode::Solo || mode == Mode::Hundred, mode == Mode::Hundred,
            mode == Mode::Versus};
}

}  // namespace pekorin
