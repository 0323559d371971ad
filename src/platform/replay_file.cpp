/*
 * Turns a replay into text and back. Writing puts six header lines first, with the two stored
 * files as base64 so that their bytes cannot break the line structure, then one script line per
 * event. Reading takes the header in the same fixed order through a small reader that throws on a
 * bad line; the throw is caught and becomes an error string. The same stream then feeds the event
 * lines to the script parser, with line numbers carried on from the header. A replay is accepted
 * only if its last event, and no earlier one, is a close.
 */
#include "platform/replay_file.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "base/numbers.h"
#include "os/whole_file.h"

namespace pekorin {

namespace {

constexpr std::string_view kMagic = "pkreplay";
// An hour's play is well under a megabyte.
constexpr size_t kLargestReplay = 256 << 20;
// Cannot be mistaken for content: base64 text has a length divisible by four and no '-'. An empty
// file is written as an empty value, so it stays distinct from a missing one.
constexpr std::string_view kMissing = "-";
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // Missing bytes of the last group count as zero, and n bytes give n + 1 letters before the
    // padding. The single byte 0x41 makes the group 0x410000, whose first two sextets are both 16,
    // so the result is "QQ==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t group = 0;
        int padding = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            uint32_t value = 0;
            if (c == '=') {
                // Padding only at the very end, and at most two.
                if (i + 4 != text.size() || k < 2) return std::nullopt;
                ++padding;
            } else {
                // Once a '=' has been seen, only another may follow, so "QQ=A" is refused.
                if (padding) return std::nullopt;
                const size_t at = kAlphabet.find(c);
                if (at == std::string_view::npos) return std::nullopt;
                value = static_cast<uint32_t>(at);
            }
            group = group << 6 | value;
        }
        // Each '=' stands for one byte that was not there: "QQ==" has two and yields one byte.
        for (int k = 0; k < 3 - padding; ++k)
            out += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
    }
    return out;
}

// Reads the header line by line, each "NAME VALUE".
class HeaderReader {
  public:
    // Both references are kept, so the stream and the source name must outlive the reader.
    HeaderReader(std::istream& in, const std::string& source) : in_(in), source_(source) {}

    std::string Value(std::string_view name) {
        std::string line;
        if (!std::getline(in_, line))
            Fail("the file ends before its " + std::string(name) + " line");
        // Counted only after a successful read, so an early end is reported at the last line that
        // exists.
        ++line_;
        // Splits at the first space only, so a value may itself contain spaces. Without a space
        // the whole line is the name and the value is empty, as for "events".
        const size_t space = line.find(' ');
        if (line.substr(0, space) != name)
            Fail("expected the " + std::string(name) + " line, got '" + Shortened(line) + "'");
        return space == std::string::npos ? std::string() : line.substr(space + 1);
    }

    std::optional<std::string> File(std::string_view name) {
        const std::string value = Value(name);
        if (value == kMissing) return std::nullopt;
        std::optional<std::string> bytes = FromBase64(value);
        if (!bytes) Fail("the " + std::string(name) + " line is not base64");
        return bytes;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(source_ + ":" + std::to_string(line_) + ": " + what);
    }
    int Line() const { return line_; }

  private:
    static std::string Shortened(const std::string& line) {
        return line.size() > 40 ? line.substr(0, 40) + "…" : line;
    }

    std::istream& in_;
    const std::string& source_;
    int line_ = 0;
};

}  // namespace

// The order of the lines is part of the format, since ReadReplay asks for each name in turn. The
// game version must contain no line break, or its remainder would be read as the seed line.
std::string ReplayText(const Replay& replay) {
    const auto file = [](const std::optional<std::string>& bytes) {
        return bytes ? Base64(*bytes) : std::string(kMissing);
    };
    std::string text = std::string(kMagic) + " " + std::to_string(kReplayFormat) + "\n";
    text += "game " + replay.gameVersion + "\n";
    text += "seed " + std::to_string(replay.seed) + "\n";
    text += "rank-txt " + file(replay.rankFile) + "\n";
    text += "level-txt " + file(replay.levelFile) + "\n";
    text += "events\n";
    for (const ScriptEvent& e : replay.events) text += ScriptLine(e) + "\n";
    return text;
}

bool ReadReplay(const std::string& text, const std::string& sourceName, Replay& replay,
                std::string& error) {
    std::istringstream in(text);
    HeaderReader header(in, sourceName);
    try {
        const std::optional<int> format = ParseInt<int>(header.Value(kMagic));
        if (!format || *format < 1) header.Fail("not a replay format number");
        // Checked before any further line is read, so a newer format is reported as such and not
        // as a damaged header.
        if (*format > kReplayFormat)
            header.Fail("written in replay format " + std::to_string(*format) +
                        " by a newer game; this one reads format " + std::to_string(kReplayFormat));
        replay.gameVersion = header.Value("game");
        const std::optional<uint32_t> seed = ParseInt<uint32_t>(header.Value("seed"));
        if (!seed) header.Fail("the seed is not a number from 0 to 4294967295");
        replay.seed = *seed;
        replay.rankFile = header.File("rank-txt");
        replay.levelFile = header.File("level-txt");
        header.Value("events");
    } catch (const std::runtime_error& e) {
        error = e.what();
        return false;
    }

    // The header takes six lines, so the parser starts counting at 7.
    ScriptParser parser(sourceName, header.Line() + 1);
    replay.events.clear();
    std::string line;
    int lineNumber = header.Line();
    while (std::getline(in, line)) {
        ++lineNumber;
        ScriptParser::Result r = parser.Next(line);
        if (!r.error.empty()) {
            error = std::move(r.error);
            return false;
        }
        if (!r.event) continue;
        // Tested before the new event is added, so a close is accepted first and only a following
        // event is refused.
        if (!replay.events.empty() && replay.events.back().command == ScriptCommand::Close) {
            error = sourceName + ":" + std::to_string(lineNumber) + ": an event after the close";
            return false;
        }
        replay.events.push_back(std::move(*r.event));
    }
    if (replay.events.empty() || replay.events.back().command != ScriptCommand::Close) {
        error = sourceName + ":" + std::to_string(lineNumber) +
                ": the replay ends before its close event (cut short?)";
        return false;
    }
    return true;
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error) {
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(path, kLargestReplay, why);
    if (!text) {
        error = "cannot read the replay " + path + ": " + why;
        return std::nullopt;
    }
    Replay replay;
    // A failed read can leave the replay partly filled; here that partial result is discarded.
    if (!ReadReplay(*text, path, replay, error)) return std::nullopt;
    return replay;
}

}  // namespace pekorin
