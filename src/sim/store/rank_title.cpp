/*
 * Turns the lifetime count into the title kept in s.shown; a few fixed counts win over the
 * thresholds, and a mode with a running score leaves the line alone.
 */
#include "store/rank_title.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/numbers.h"

namespace pekorin {

namespace {

std::optional<int64_t> ParseThreshold(const std::string& text) {
    return ParseInt<int64_t>(text);
}

const char* FixedTitle(int32_t count) {
    switch (count) {
        case 563563:
        case 563:
            return "五郎さん";
        case 444444:
        case 44444:
        case 4444:
        case 444:
        case 44:
        case 4:
            return "四番さん";
        default:
            return nullptr;
    }
}

}  // namespace

void ShowRankTitle(GameState& s) {
    if (s.Rules().runningScore) return;
    const auto show = [&s](std::string name) {
        s.shown.rankLine = Shown::RankLine::Title;
        s.shown.rankLineText = std::move(name);
    };
    if (const char* fixed = FixedTitle(s.LifetimeCount)) {
        show(fixed);
        return;
    }
    const size_t n = std::min(s.RankNames.size(), s.RankThresholds.size());
    // Runs from the last entry to the first, each hit overwriting the one before, so the lowest
    // index that qualifies stays. With thresholds 1000, 500, 100 and a count of 600, entry 2 and
    // then entry 1 are shown; a count of exactly 500 stops at entry 2. With no hit the line keeps
    // what it had.
    for (size_t k = n; k-- > 0;) {
        // A threshold that is not a whole number never qualifies.
        const std::optional<int64_t> threshold = ParseThreshold(s.RankThresholds[k]);
        if (threshold && *threshold < s.LifetimeCount) show(s.RankNames[k]);
    }
}

void ShowLifetimeCount(GameState& s) {
    s.shown.lifetimeCount = s.LifetimeCount;
}

}  // namespace pekorin
