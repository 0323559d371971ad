#include "store/rank_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "base/numbers.h"
#include "store/line_reader.h"
#include "world/score_limits.h"
#include "world/score_tables.h"

namespace pekorin {

namespace {

// What a line of the file holds.
enum class Holds { Heading, Entry, Lifetime, Device };

struct Place {
    Holds holds = Holds::Heading;
    // An entry's table.
    ScoreTable table = ScoreTable::Solo;

    constexpr bool operator==(const Place&) const = default;
};

constexpr Place EntryOf(ScoreTable table) {
    return {Holds::Entry, table};
}

// The file's lines as the game writes them: the heading, the tables before the lifetime
// count, the count, the tables after it and the two devices.
constexpr std::array<Place, kRankFileLines> RankFilePlaces() {
    std::array<Place, kRankFileLines> places{};
    size_t k = 0;
    const auto tablesAt = [&](RankFileSpot spot) {
        for (const ScoreTableRow& row : kScoreTables)
            if (row.rankFileSpot == spot)
                for (size_t n = 0; n < row.places; ++n) places[k++] = EntryOf(row.table);
    };
    places[k++] = {Holds::Heading};
    tablesAt(RankFileSpot::BeforeLifetimeCount);
    places[k++] = {Holds::Lifetime};
    tablesAt(RankFileSpot::AfterLifetimeCount);
    places[k++] = {Holds::Device};
    places[k++] = {Holds::Device};
    return places;
}

constexpr std::array<Place, kRankFileLines> kPlaces = RankFilePlaces();

// Beyond a couple of lines too many or too few, the lines say too little about where each
// value belonged; such a file is read from the top as it always was.
constexpr size_t kMostLinesOff = 2;
// The game's file is a couple of hundred bytes. Each layout holds a copy of the lines, so a
// far larger file is read from the top rather than copied a thousand times.
constexpr size_t kLargestLaidOut = 4096;

bool IsTable(Place p) {
    return p.holds == Holds::Entry;
}

// A line in its place, and the lines of the file it was made of, [first, end): one, or a
// few neighbours joined. A place that no line took has no text.
struct Piece {
    std::optional<std::string> text;
    size_t first = 0;
    size_t end = 0;
};
using Pieces = std::vector<Piece>;

// An entry as the game writes it: no sign, no leading zero.
std::optional<int32_t> Entry(const std::string& text) {
    const std::optional<int32_t> value = ParseInteger(text);
    if (!value || *value < 0 || std::to_string(*value) != text) return std::nullopt;
    return value;
}

// No more than the table's mode can score: a larger number is no score, but some other value
// that slid into the table, or two lines run together, and it is never kept. Where the lines
// are laid out it counts as an entry all the same, showing the table's place and order as a
// score does: a file made by hand may hold such, and a layout that moved them out of their
// table must not read better for it.
bool IsScore(int32_t entry, ScoreTable table) {
    return entry <= MostScore(table);
}

// The lifetime count as the reader takes it: a number after blanks, whatever follows it. The
// game never writes a CR inside a line, and a number before one may be a number cut short.
bool IsCount(const std::string& line) {
    if (line.find('\r') != std::string::npos) return false;
    std::string_view rest = line;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return ParseLeadingInt<int32_t>(rest).has_value();
}

bool IsDevice(const std::string& line) {
    return line == "-1" || line == "1";
}

// How unlike the game's own file a layout is: one for every line that the game would not
// have written in its place, every place without a line, and every table entry above a
// smaller one before it (the game keeps its tables in order). The places after the last
// line count once: a file cut short lost them all at one cut.
int Oddities(const Pieces& pieces) {
    size_t lines = kRankFileLines;
    while (lines > 0 && !pieces[lines - 1].text) --lines;
    int odd = lines < kRankFileLines ? 1 - static_cast<int>(kRankFileLines - lines) : 0;
    // The entry above in the same table; nothing is above the first.
    int64_t above = std::numeric_limits<int64_t>::max();
    Place table = {Holds::Heading};
    for (size_t k = 0; k < kRankFileLines; ++k) {
        const Place place = kPlaces[k];
        if (IsTable(place) && place != table) {
            table = place;
            above = std::numeric_limits<int64_t>::max();
        }
        const std::optional<std::string>& line = pieces[k].text;
        if (!line) {
            ++odd;
            continue;
        }
        switch (place.holds) {
            case Holds::Heading:
                if (ParseInteger(*line)) ++odd;
                break;
            case Holds::Entry:
                if (const std::optional<int32_t> score = Entry(*line)) {
                    if (above < *score) ++odd;
                    above = *score;
                } else {
                    ++odd;
                }
                break;
            case Holds::Lifetime:
                if (!IsCount(*line)) ++odd;
                break;
            case Holds::Device:
                if (!IsDevice(*line)) ++odd;
                break;
        }
    }
    return odd;
}

// The places of a layout whose line the game never writes there, whatever it read: its
// tables hold numbers, its lifetime count is a number and its devices are -1 or 1.
int Unwritten(const Pieces& pieces) {
    int unwritten = 0;
    for (size_t k = 0; k < kRankFileLines; ++k) {
        const std::optional<std::string>& line = pieces[k].text;
        switch (kPlaces[k].holds) {
            case Holds::Heading:
                unwritten += !line || ParseInteger(*line);
                break;
            case Holds::Entry:
            case Holds::Lifetime:
                unwritten += !line || !ParseInteger(*line);
                break;
            case Holds::Device:
                unwritten += !line || !IsDevice(*line);
                break;
        }
    }
    return unwritten;
}

// A table entry that a layout keeps: its score and the lines it came from.
struct Kept {
    int32_t score;
    size_t first;
    size_t end;
};

// The scores a layout has in a table that keep its order whichever of them broke it: those
// in every longest run of its entries that goes down or stays. A number cut short, say,
// breaks the order and is left out; of two neighbours out of order nothing tells which is
// wrong.
std::vector<Kept> KeptIn(const Pieces& pieces, ScoreTable table) {
    std::vector<Kept> scores;
    for (size_t k = 0; k < kRankFileLines; ++k)
        if (kPlaces[k] == EntryOf(table) && pieces[k].text)
            if (const std::optional<int32_t> e = Entry(*pieces[k].text))
                scores.push_back({*e, pieces[k].first, pieces[k].end});
    // The longest runs in order that end at each score and that start there.
    const size_t n = scores.size();
    std::vector<size_t> upTo(n, 1);
    std::vector<size_t> from(n, 1);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < i; ++j)
            if (scores[j].score >= scores[i].score) upTo[i] = std::max(upTo[i], upTo[j] + 1);
    for (size_t i = n; i-- > 0;)
        for (size_t j = i + 1; j < n; ++j)
            if (scores[i].score >= scores[j].score) from[i] = std::max(from[i], from[j] + 1);
    size_t longest = 0;
    for (size_t i = 0; i < n; ++i) longest = std::max(longest, upTo[i]);
    // A score on some longest run is on every one when no other on one stands at its step.
    std::vector<int> atStep(longest + 1, 0);
    for (size_t i = 0; i < n; ++i)
        if (upTo[i] + from[i] - 1 == longest) ++atStep[upTo[i]];
    std::vector<Kept> kept;
    for (size_t i = 0; i < n; ++i)
        if (upTo[i] + from[i] - 1 == longest && atStep[upTo[i]] == 1 &&
            IsScore(scores[i].score, table))
            kept.push_back(scores[i]);
    return kept;
}

bool SameTexts(const Pieces& a, const Pieces& b) {
    for (size_t k = 0; k < kRankFileLines; ++k)
        if (a[k].text != b[k].text) return false;
    return true;
}

// What every layout that reads best agrees on: a place's line where all have the same one
// there, a table's scores that all keep in it. Only layouts that read no worse than `most`
// take part. The first to take part names the lines each agreed value came from.
class Vote {
  public:
    Vote(int most, const Pieces& top) : fewest_(most), top_(top) {}

    int Fewest() const { return fewest_; }
    bool Any() const { return any_; }
    // Every layout that reads best has the lines the file has from the top.
    bool SameAsTop() const { return sameAsTop_; }

    void Take(const Pieces& layout, int odd) {
        if (odd > fewest_) return;
        if (odd < fewest_ || !any_) {
            fewest_ = odd;
            any_ = true;
            sameAsTop_ = true;
            First(layout);
        } else {
            Meet(layout);
        }
        sameAsTop_ = sameAsTop_ && SameTexts(layout, top_);
    }

    RankLines Result(const std::vector<std::string>& loose) const {
        RankLines result;
        result.lines.resize(kRankFileLines);
        std::vector<bool> used(loose.size(), false);
        const auto use = [&](size_t first, size_t end) {
            for (size_t k = first; k < end; ++k) used[k] = true;
        };
        use(headingFirst_, headingEnd_);
        for (size_t k = 0; k < kRankFileLines; ++k) {
            if (IsTable(kPlaces[k]) || !agreed_[k].text) continue;
            result.lines[k] = agreed_[k].text;
            use(agreed_[k].first, agreed_[k].end);
        }
        for (const ScoreTableRow& row : kScoreTables) {
            size_t k = static_cast<size_t>(
                std::find(kPlaces.begin(), kPlaces.end(), EntryOf(row.table)) - kPlaces.begin());
            for (const Kept& e : kept_[IndexOf(row.table)]) {
                result.lines[k++] = std::to_string(e.score);
                use(e.first, e.end);
            }
        }
        for (size_t k = 0; k < loose.size(); ++k)
            if (!used[k] && !loose[k].empty()) result.leftOut.push_back(loose[k]);
        return result;
    }

  private:
    // Only what the game could have written in a place counts as agreed there.
    void First(const Pieces& layout) {
        agreed_ = layout;
        headingFirst_ = layout[0].first;
        headingEnd_ = layout[0].end;
        for (size_t k = 0; k < kRankFileLines; ++k) {
            std::optional<std::string>& text = agreed_[k].text;
            if (!text) continue;
            if ((kPlaces[k].holds == Holds::Lifetime && !IsCount(*text)) ||
                (kPlaces[k].holds == Holds::Device && !IsDevice(*text)))
                text.reset();
        }
        for (const ScoreTableRow& row : kScoreTables)
            kept_[IndexOf(row.table)] = KeptIn(layout, row.table);
    }

    void Meet(const Pieces& layout) {
        // The heading holds no value: what every layout takes for it is not left out.
        headingFirst_ = std::max(headingFirst_, layout[0].first);
        headingEnd_ = std::min(headingEnd_, layout[0].end);
        for (size_t k = 0; k < kRankFileLines; ++k)
            if (!IsTable(kPlaces[k]) && agreed_[k].text != layout[k].text) agreed_[k].text.reset();
        for (const ScoreTableRow& row : kScoreTables)
            Meet(kept_[IndexOf(row.table)], KeptIn(layout, row.table));
    }

    // Both go down the table, so the scores both keep are those they have in common.
    static void Meet(std::vector<Kept>& agreed, const std::vector<Kept>& other) {
        std::vector<Kept> both;
        auto o = other.begin();
        for (const Kept& e : agreed) {
            while (o != other.end() && o->score > e.score) ++o;
            if (o != other.end() && o->score == e.score) {
                both.push_back(e);
                ++o;
            }
        }
        agreed = std::move(both);
    }

    int fewest_;
    const Pieces& top_;
    bool any_ = false;
    bool sameAsTop_ = true;
    Pieces agreed_;
    size_t headingFirst_ = 0;
    size_t headingEnd_ = 0;
    // Each table's scores, by its row.
    std::array<std::vector<Kept>, kScoreTableCount> kept_;
};

// Every layout of the lines into the places with `removals` lines fewer (each left out, or
// joined with the next) and then `gaps` places left empty. Each mend costs as much as a line
// out of place: a join is no surer than leaving a line out, and leaving out an empty line
// costs nothing. Mends go from `from` on, so that each layout comes once for each order of
// its mends.
void Layouts(const Pieces& pieces, int removals, int gaps, size_t from, int mends, Vote& out) {
    if (mends > out.Fewest()) return;
    if (removals > 0) {
        for (size_t i = from; i < pieces.size(); ++i) {
            // The gaps, after the last removal, go anywhere.
            const size_t next = removals > 1 ? i : 0;
            Pieces fewer = pieces;
            fewer.erase(fewer.begin() + static_cast<long>(i));
            Layouts(fewer, removals - 1, gaps, next, mends + (pieces[i].text->empty() ? 0 : 1),
                    out);
            if (i + 1 < pieces.size()) {
                Pieces joined = pieces;
                *joined[i].text += *joined[i + 1].text;
                joined[i].end = joined[i + 1].end;
                joined.erase(joined.begin() + static_cast<long>(i) + 1);
                Layouts(joined, removals - 1, gaps, next, mends + 1, out);
            }
        }
        return;
    }
    if (gaps > 0) {
        for (size_t i = from; i <= pieces.size(); ++i) {
            Pieces more = pieces;
            more.insert(more.begin() + static_cast<long>(i), Piece{});
            Layouts(more, 0, gaps - 1, i + 1, mends, out);
        }
        return;
    }
    out.Take(pieces, Oddities(pieces) + mends);
}

Pieces PiecesOf(const std::vector<std::string>& lines, size_t count) {
    Pieces pieces;
    for (size_t k = 0; k < std::min(count, lines.size()); ++k)
        pieces.push_back({lines[k], k, k + 1});
    pieces.resize(std::max(count, pieces.size()));
    return pieces;
}

// Whether two layouts give the same values as the reader takes them: a table's entries that
// are numbers, in their order; the lifetime count; the devices.
bool SameReading(const std::vector<std::optional<std::string>>& a,
                 const std::vector<std::optional<std::string>>& b) {
    const auto reading = [](const std::vector<std::optional<std::string>>& lines) {
        // Place by place, but a table's numbers as one list.
        std::vector<std::vector<std::optional<std::string>>> values;
        Place last = {Holds::Heading};
        for (size_t k = 1; k < kRankFileLines; ++k) {
            const Place place = kPlaces[k];
            if (!IsTable(place) || place != last) values.emplace_back();
            last = place;
            const std::optional<std::string>& line = lines[k];
            if (IsTable(place) && !(line && ParseInteger(*line))) continue;
            const bool count = place.holds != Holds::Lifetime || (line && IsCount(*line));
            values.back().push_back(count ? line : std::nullopt);
        }
        return values;
    };
    return reading(a) == reading(b);
}

std::vector<std::optional<std::string>> Texts(const Pieces& pieces) {
    std::vector<std::optional<std::string>> texts;
    for (const Piece& p : pieces) texts.push_back(p.text);
    return texts;
}

RankLines Arrange(const std::string& bytes) {
    // The lines one after the other from the top, as a file of the right shape is read;
    // what comes after the last place is left out.
    const std::vector<std::string> split = SplitLines(bytes, false);
    const Pieces top = PiecesOf(split, kRankFileLines);
    RankLines fromTop{Texts(top), false, {}};
    // The number before a CR inside a value's line may be the start of a longer one.
    for (size_t k = 1; k < kRankFileLines; ++k) {
        std::optional<std::string>& line = fromTop.lines[k];
        if (!line || line->find('\r') == std::string::npos) continue;
        fromTop.leftOut.push_back(*line);
        line.reset();
    }
    int topOdd = Oddities(top);
    for (size_t k = kRankFileLines; k < split.size(); ++k) {
        if (split[k].empty()) continue;
        fromTop.leftOut.push_back(split[k]);
        ++topOdd;
    }
    if (bytes.size() > kLargestLaidOut) return fromTop;
    // A CR alone ends a line too: the game writes CR LF, and CP932 never has a CR inside a
    // character. Empty lines at the very end are no lines of the file.
    std::vector<std::string> loose = SplitLines(bytes, true);
    // Whole lines read as they always did, unless two of them or more are what the game
    // never writes in their places: a file the game wrote, whatever it holds, reads back
    // as it was written.
    if (split.size() == kRankFileLines && loose.size() == kRankFileLines && Unwritten(top) <= 1)
        return fromTop;
    while (!loose.empty() && loose.back().empty()) loose.pop_back();
    const long excess = static_cast<long>(loose.size()) - static_cast<long>(kRankFileLines);
    if (static_cast<size_t>(std::labs(excess)) > kMostLinesOff) return fromTop;

    // Only layouts that read no worse than the lines from the top take part: a file the game
    // reads well from the top stays so. Those lines are one of the layouts unless a CR alone
    // ends a line, and then a layout that reads as well takes it for the line end it was.
    // Where the layouts that read best differ, the lines cannot tell which value belonged
    // there, and it is left out.
    Vote vote(topOdd, top);
    const Pieces pieces = PiecesOf(loose, loose.size());
    const int removals = excess > 0 ? static_cast<int>(excess) : 0;
    const int gaps = excess < 0 ? static_cast<int>(-excess) : 0;
    Layouts(pieces, removals, gaps, 0, 0, vote);
    // Where the count of lines is right, a line too many in one place and one too few in
    // another: a line lost and another split, say. Such a layout costs at least its mend
    // (unless it leaves out an empty line) and its place without a line.
    const bool empty = std::find(loose.begin(), loose.end(), std::string()) != loose.end();
    if (excess == 0 && vote.Fewest() >= (empty ? 1 : 2)) Layouts(pieces, 1, 1, 0, 0, vote);
    if (!vote.Any() || vote.SameAsTop()) return fromTop;
    RankLines result = vote.Result(loose);
    if (SameReading(result.lines, fromTop.lines)) return fromTop;
    result.rearranged = true;
    return result;
}

}  // namespace

RankLines ArrangeRankLines(const std::string& whole) {
    // A file cut short may have lost the end of its last line: a file of the game's has its
    // places all on lines of their own, which end in CR LF.
    std::string_view bytes = whole;
    std::optional<std::string> cutShort;
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') {
        const size_t end = bytes.find_last_of("\r\n");
        if (end != std::string_view::npos && SplitLines(whole, false).size() < kRankFileLines) {
            cutShort = std::string(bytes.substr(end + 1));
            bytes = bytes.substr(0, end + 1);
        }
    }
    RankLines lines = Arrange(std::string(bytes));
    if (cutShort) lines.leftOut.push_back(*cutShort);
    return lines;
}

}  // namespace pekorin
