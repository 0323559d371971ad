// Any bytes as Rank.txt. Reading them never crashes, the file the game then writes reads
// back without damage, and it keeps every value that was readable in them: each table's
// whole-number entries in their order, the lifetime count, the devices. A line with a CR
// inside is no value's, nor the last line of a file cut short before its last place, which
// lacks its line end. Where broken line ends made the reader lay the lines out again, every
// entry it kept is one of the file's lines or a few neighbouring lines joined (as many as
// the lines it may mend, plus one), a score its mode can make, in its table's order.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "game/form.h"
#include "os/cp932.h"
#include "store/line_reader.h"
#include "store/rank_files.h"
#include "world/score_limits.h"
#include "world/score_tables.h"

namespace pekorin {
namespace {

// The file's lines as a plain text editor shows them, CR LF or LF.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    const bool cutShort = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r' &&
                          bytes.find_first_of("\r\n") != std::string::npos;
    // What a CR alone ends before the cut is a line still.
    if (cutShort && lines.size() < 17) {
        const size_t cr = lines.back().rfind('\r');
        lines.back() = cr == std::string::npos ? "\r" : lines.back().substr(0, cr);
    }
    return lines;
}

// A number at the start of text: optional minus, digits, within 32 bits.
std::optional<int32_t> Leading(std::string_view text, bool whole) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || (whole && end != text.data() + text.size())) return std::nullopt;
    return value;
}

// Line `n` (1-based) when there is one.
std::optional<std::string> Line(const std::vector<std::string>& lines, size_t n) {
    if (n > lines.size()) return std::nullopt;
    return lines[n - 1];
}

// The entries of a table on lines first … first + count - 1 that are whole numbers.
std::vector<std::string> ReadableEntries(const std::vector<std::string>& lines, size_t first,
                                         size_t count) {
    std::vector<std::string> entries;
    for (size_t n = first; n < first + count; ++n)
        if (const auto line = Line(lines, n); line && Leading(*line, true))
            entries.push_back(*line);
    return entries;
}

void CheckTable(const std::vector<std::string>& table, size_t places,
                const std::vector<std::string>& readable, const char* name) {
    fuzz::Check(table.size() == places, std::string(name) + " has " + std::to_string(table.size()) +
                                            " entries, not " + std::to_string(places));
    for (size_t k = 0; k < table.size(); ++k) {
        const std::string expected = k < readable.size() ? readable[k] : "0";
        fuzz::Check(table[k] == expected, std::string(name) + " entry " + std::to_string(k + 1) +
                                              " is " + table[k] + ", not " + expected);
    }
}

// What a rearranged file may hold: entries that are lines of the file, or up to three
// neighbouring lines joined (two mends at one place), or the 0 of an entry nothing was
// placed in.
void CheckRearranged(const GameState& s, const std::vector<std::string>& lines) {
    const auto fromTheFile = [&](const std::string& entry) {
        if (entry == "0") return true;
        for (size_t k = 0; k < lines.size(); ++k) {
            std::string joined;
            for (size_t n = k; n < lines.size() && n < k + 3; ++n)
                if ((joined += lines[n]) == entry) return true;
        }
        return false;
    };
    const auto check = [&](const auto& table, int32_t most, const std::string& name) {
        int32_t above = most;
        for (const std::string& entry : table) {
            fuzz::Check(fromTheFile(entry), name + " entry " + entry + " is from nowhere");
            const std::optional<int32_t> score = Leading(entry, true);
            fuzz::Check(score && *score >= 0 && *score <= most,
                        name + " entry " + entry + " is no score of its mode");
            // The entries nothing was placed in are at the bottom, as 0.
            fuzz::Check(!score || *score <= above || entry == "0",
                        name + " entry " + entry + " breaks the order");
            if (score && entry != "0") above = *score;
        }
    };
    check(s.Table(ScoreTable::Hundred).Entries, MostScore(ScoreTable::Hundred), "hundred-critter");
    check(s.Table(ScoreTable::Solo).Entries, MostScore(ScoreTable::Solo), "one-player");
}

}  // namespace
}  // namespace pekorin

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pekorin;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Made once: building a window model for every input would take most of the time.
    static fuzz::QuietPlatform platform;
    static TForm1 first(platform, "/nonexistent/");
    static TForm1 again(platform, "/nonexistent/");
    first.game.state = GameState();
    again.game.state = GameState();
    first.files = ScoreFiles();
    again.files = ScoreFiles();
    Messages messages;

    RankReading reading;
    ReadRankText(bytes, first.game.state, &reading);
    ConvertDevices(first.game.state, first.files, messages);
    const std::optional<std::string> written = RankFileText(first.game.state);
    fuzz::Check(written.has_value(), "the state read could not be written");

    fuzz::Check(ReadRankText(*written, again.game.state), "the game's own file reads as damaged");
    ConvertDevices(again.game.state, again.files, messages);
    fuzz::Check(!again.files.FileDamageReported, "the game's own devices read as damaged");
    fuzz::Check(RankFileText(again.game.state) == written, "a second save writes other bytes");

    if (reading.rearranged) {
        CheckRearranged(again.game.state, SplitLines(bytes, true));
        return 0;
    }
    const std::vector<std::string> lines = Lines(bytes);
    // The file's layout as the game has always written it, line by line.
    CheckTable(again.game.state.Table(ScoreTable::Hundred).Entries, 10,
               ReadableEntries(lines, 2, 10), "hundred-critter table");
    CheckTable(again.game.state.Table(ScoreTable::Solo).Entries, 3, ReadableEntries(lines, 13, 3),
               "one-player table");

    // The lifetime count: a number after blanks at the start of a line of CP932 text.
    std::optional<int32_t> lifetime;
    if (const auto line = Line(lines, 12);
        line && Cp932ToUtf8(*line) && line->find('\r') == std::string::npos) {
        std::string_view rest = *line;
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        lifetime = Leading(rest, false);
    }
    fuzz::Check(again.game.state.LifetimeCount == lifetime.value_or(0),
                "the lifetime count changed");

    const int32_t devices[] = {again.game.state.P1Device, again.game.state.P2Device};
    for (size_t d = 0; d < 2; ++d) {
        // -1 or 1 as a number ("01" too); anything else is the mouse or keyboard.
        const auto line = Line(lines, 16 + d);
        const std::optional<int32_t> value = line ? Leading(*line, true) : std::nullopt;
        const int32_t expected = value == 1 ? 1 : -1;
        fuzz::Check(devices[d] == expected, "device " + std::to_string(d + 1) + " changed");
    }
    return 0;
}
