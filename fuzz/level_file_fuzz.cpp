// Any bytes as level.txt. Reading them never crashes, a file read whole gives each title
// a name and a threshold that is a number, and showing the title for any lifetime count
// uses only what was read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/numbers.h"
#include "fuzz_check.h"
#include "store/rank_files.h"
#include "world/rank_title.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pekorin;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    GameState s;
    const bool whole = ReadLevelText(bytes, s);
    fuzz::Check(s.RankNames.size() == s.RankThresholds.size(), "names and thresholds differ");
    if (whole) {
        fuzz::Check(ParseInt<int32_t>(s.RankCountText) == static_cast<int32_t>(s.RankNames.size()),
                    "the title count is not the number of titles");
        for (const std::string& threshold : s.RankThresholds)
            fuzz::Check(ParseInt<int64_t>(threshold).has_value(), "a threshold is no number");
    }
    for (const int32_t count : {INT32_MIN, -1, 0, 1, 99, 100, 101, 4444, 50001, INT32_MAX}) {
        s.LifetimeCount = count;
        ShowRankTitle(s);
    }
    return 0;
}
