/*
 * Picks the rank line from the lifetime count, a fixed title for special counts going before the
 * thresholds, and copies the count out for display.
 */
#include "world/rank_title.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/numbers.h"

namespace pekorin {

namespace {

std::optional<int64_t> ParseThreshold(const std::string& text) {
    return ParseInt<int64_t>(text);
}

// A count of these earns its own title, whatever the titles file says.
std::optional<Shown::RankLine> FixedTitle(int32_t count) {
    switch (count) {
        case 563563:
        case 563:
            return Shown::RankLine::TitleOfFives;
        case 444444:
        case 44444:
        case 4444:
        case 444:
        case 44:
        case 4:
            return Shown::RankLine::TitleOfFours;
        default:
            return std::nullopt;
    }
}

}  // namespace

void ShowRankTitle(GameState& s) {
    if (s.Rules().runningScore) return;
    if (const std::optional<Shown::RankLine> fixed = FixedTitle(s.LifetimeCount)) {
        s.shown.rankLine = *fixed;
        return;
    }
    // Lists of unequal length are read only as far as both reach.
    const size_t n = std::min(s.RankNames.size(), s.RankThresholds.size());
    // Runs on after a hit, so the lowest qualifying index wins: with thresholds 100, 50, 10 and a
    // count of 60, row 2 is written, then overwritten by row 1.
    for (size_t k = n; k-- > 0;) {
        // A threshold that is not a whole number never qualifies.
        const std::optional<int64_t> threshold = ParseThreshold(s.RankThresholds[k]);
        // A count equal to the threshold does not earn the title yet.
        if (threshold && *threshold < s.LifetimeCount) {
            s.shown.rankLine = Shown::RankLine::Title;
            s.shown.rankLineText = s.RankNames[k];
        }
    }
}

void ShowLifetimeCount(GameState& s) {
    s.shown.lifetimeCount = s.LifetimeCount;
}

}  // namespace pekorin
