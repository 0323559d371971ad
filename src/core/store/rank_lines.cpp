#include "store/rank_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/numbers.h"
#include "store/line_reader.h"

namespace pekorin {

namespace {

using Line = std::optional<std::string>;
using Lines = std::vector<Line>;

enum class Place { Heading, Hundred, Lifetime, Solo, Device };

constexpr std::array<Place, kRankFileLines> kPlaces = {
    Place::Heading, Place::Hundred, Place::Hundred, Place::Hundred, Place::Hundred, Place::Hundred,
    Place::Hundred, Place::Hundred, Place::Hundred, Place::Hundred, Place::Hundred, Place::Lifetime,
    Place::Solo,    Place::Solo,    Place::Solo,    Place::Device,  Place::Device};

// Beyond a couple of lines too many or too few, the lines say too little about where each
// value belonged; such a file is read from the top as it always was.
constexpr size_t kMostLinesOff = 2;
// The game's file is a couple of hundred bytes. Each layout holds a copy of the lines, so a
// far larger file is read from the top rather than copied a thousand times.
constexpr size_t kLargestLaidOut = 4096;

bool IsTable(Place p) {
    return p == Place::Hundred || p == Place::Solo;
}

// A score as the game writes it: no sign, no leading zero, within range.
std::optional<int32_t> Score(const std::string& text) {
    const std::optional<int32_t> value = ParseInteger(text);
    if (!value || *value < 0 || std::to_string(*value) != text) return std::nullopt;
    return value;
}

// How unlike the game's own file a layout is: one for every line that the game would not
// have written in its place, every place without a line, and every table entry above a
// smaller one before it (the game keeps its tables in order).
int Oddities(const Lines& lines) {
    int odd = 0;
    // The entry above in the same table; nothing is above the first.
    int64_t above = std::numeric_limits<int64_t>::max();
    Place table = Place::Heading;
    for (size_t k = 0; k < kRankFileLines; ++k) {
        const Place place = kPlaces[k];
        if (IsTable(place) && place != table) {
            table = place;
            above = std::numeric_limits<int64_t>::max();
        }
        const Line& line = lines[k];
        if (!line) {
            ++odd;
            continue;
        }
        switch (place) {
            case Place::Heading:
                if (ParseInteger(*line)) ++odd;
                break;
            case Place::Hundred:
            case Place::Solo:
                if (const std::optional<int32_t> score = Score(*line)) {
                    if (above < *score) ++odd;
                    above = *score;
                } else {
                    ++odd;
                }
                break;
            case Place::Lifetime: {
                std::string_view rest = *line;
                while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
                    rest.remove_prefix(1);
                if (!ParseLeadingInt<int32_t>(rest)) ++odd;
                break;
            }
            case Place::Device:
                if (*line != "-1" && *line != "1") ++odd;
                break;
        }
    }
    return odd;
}

// A table's entries as the game keeps them: the damaged ones (no number) at the bottom.
void SinkTables(Lines& lines) {
    for (const Place table : {Place::Hundred, Place::Solo}) {
        const auto first = std::find(kPlaces.begin(), kPlaces.end(), table) - kPlaces.begin();
        const auto count = std::count(kPlaces.begin(), kPlaces.end(), table);
        const auto begin = lines.begin() + first;
        for (auto it = begin; it != begin + count; ++it)
            if (*it && !ParseInteger(**it)) it->reset();
        std::stable_partition(begin, begin + count, [](const Line& l) { return l.has_value(); });
    }
}

// The lines in the places, and how unlike the game's own file they are: Oddities, and one
// for every line with something on it that was left out.
struct Layout {
    Lines lines;
    int odd = 0;
};

int LeftOut(const std::string& line) {
    return line.empty() ? 0 : 1;
}

// The layouts that read best, place by place; where they differ, nothing. Only layouts
// that read better than `fewest` at the start take part.
struct Vote {
    int fewest;
    std::optional<Lines> agreed;

    void Take(const Lines& lines, int odd) {
        if (odd > fewest) return;
        Lines sunk = lines;
        SinkTables(sunk);
        if (odd < fewest || !agreed) {
            fewest = odd;
            agreed = std::move(sunk);
            return;
        }
        for (size_t k = 0; k < kRankFileLines; ++k)
            if ((*agreed)[k] != sunk[k]) (*agreed)[k].reset();
    }
};

// Every layout of the lines into the places that mends `excess` lines too many (joining a
// line with the next, or leaving one out) or too few (a place left empty). Mends go from
// `from` on, so that each layout comes once for each order of its mends.
void Layouts(const Lines& lines, long excess, size_t from, int leftOut, Vote& out) {
    if (excess == 0) {
        out.Take(lines, Oddities(lines) + leftOut);
        return;
    }
    if (excess > 0) {
        for (size_t i = from; i < lines.size(); ++i) {
            Lines fewer = lines;
            fewer.erase(fewer.begin() + static_cast<long>(i));
            Layouts(fewer, excess - 1, i, leftOut + LeftOut(*lines[i]), out);
            if (i + 1 < lines.size()) {
                Lines joined = lines;
                *joined[i] += *joined[i + 1];
                joined.erase(joined.begin() + static_cast<long>(i) + 1);
                Layouts(joined, excess - 1, i, leftOut, out);
            }
        }
        return;
    }
    for (size_t i = from; i <= lines.size(); ++i) {
        Lines more = lines;
        more.insert(more.begin() + static_cast<long>(i), std::nullopt);
        Layouts(more, excess + 1, i + 1, leftOut, out);
    }
}

// The lines one after the other from the top, as a file of the right shape is read.
Layout FromTheTop(const std::vector<std::string>& split) {
    Layout top;
    top.lines.assign(split.begin(), split.begin() + std::min(split.size(), kRankFileLines));
    top.lines.resize(kRankFileLines);
    top.odd = Oddities(top.lines);
    for (size_t k = kRankFileLines; k < split.size(); ++k) top.odd += LeftOut(split[k]);
    return top;
}

}  // namespace

RankLines ArrangeRankLines(const std::string& bytes) {
    const std::vector<std::string> split = SplitLines(bytes, false);
    const Layout top = FromTheTop(split);
    RankLines result{top.lines, false};
    if (bytes.size() > kLargestLaidOut) return result;
    // A CR alone ends a line too: the game writes CR LF, and CP932 never has a CR inside a
    // character. Empty lines at the very end are no lines of the file.
    std::vector<std::string> loose = SplitLines(bytes, true);
    if (split.size() == kRankFileLines && loose.size() == kRankFileLines) return result;
    while (!loose.empty() && loose.back().empty()) loose.pop_back();
    const long excess = static_cast<long>(loose.size()) - static_cast<long>(kRankFileLines);
    if (static_cast<size_t>(std::labs(excess)) > kMostLinesOff) return result;

    // Read from the top when nothing reads better: a file the game reads well stays so.
    // Where the best layouts differ, the lines cannot tell which value belonged there.
    Vote vote{top.odd - 1, std::nullopt};
    Layouts(Lines(loose.begin(), loose.end()), excess, 0, 0, vote);
    if (!vote.agreed) return result;
    return {*vote.agreed, true};
}

}  // namespace pekorin
