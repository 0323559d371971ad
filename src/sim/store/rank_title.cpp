#include "store/rank_title.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "game/form.h"

namespace pekorin {

namespace {

constexpr const char* kTitlePrefix = "格付 ：";

std::optional<int64_t> ParseThreshold(const std::string& text) {
    return ParseInt<int64_t>(text);
}

const char* FixedTitle(int32_t count) {
    switch (count) {
        case 563563:
        case 563:
            return "格付 ：五郎さん";
        case 444444:
        case 44444:
        case 4444:
        case 444:
        case 44:
        case 4:
            return "格付 ：四番さん";
        default:
            return nullptr;
    }
}

}  // namespace

void ShowRankTitle(TForm1& form) {
    const GameState& s = form.state;
    if (s.Rules().runningScore) return;
    if (const char* fixed = FixedTitle(s.LifetimeCount)) {
        form.nowranking.caption = fixed;
        return;
    }
    const size_t n = std::min(s.RankNames.size(), s.RankThresholds.size());
    for (size_t k = n; k-- > 0;) {
        // A threshold that is not a whole number never qualifies.
        const std::optional<int64_t> threshold = ParseThreshold(s.RankThresholds[k]);
        if (threshold && *threshold < s.LifetimeCount)
            form.nowranking.caption = kTitlePrefix + s.RankNames[k];
    }
}

void ShowLifetimeCount(TForm1& form) {
    form.allranking1.caption = std::to_string(form.state.LifetimeCount) + "ペコリン";
}

}  // namespace pekorin
