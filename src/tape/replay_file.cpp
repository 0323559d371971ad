/*
 * Turns a replay into text and back, and refuses damaged text. Both ways of reading cut their
 * input into lines and feed them to one ReplayReader, which steps through the fixed header, then
 * hands event lines to a ScriptParser and appends the results to the replay's tape. Inside it a
 * fault is thrown as a runtime_error and caught in Line, which keeps the message for Error. Line
 * must get the lines in order and End must follow the last, since only End notices a replay cut
 * short.
 */
#include "tape/replay_file.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/numbers.h"
#include "base/printable.h"
#include "os/whole_file.h"

namespace pekorin {

namespace {

constexpr std::string_view kMagic = "pkreplay";
constexpr std::string_view kMissing = "-";
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes at a time into 24 bits and writes them as four characters of six bits each. A
// last group of n bytes needs n + 1 characters and '=' fills the rest: the single byte 0x41
// becomes the group 0x410000, read as 16 and 16, so "QQ==".
std::string Base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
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

// Gives nothing for text that Base64 would not have written. "QR==" makes the group 0x411000,
// whose low 16 bits belong to no byte but are not zero, so it is refused, while "QQ==" passes as
// the byte 0x41. Empty text gives an empty string, not a failure.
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
                if (padding) return std::nullopt;
                const size_t at = kAlphabet.find(c);
                if (at == std::string_view::npos) return std::nullopt;
                value = static_cast<uint32_t>(at);
            }
            group = group << 6 | value;
        }
        // The bits the padding leaves over are 0 when the game writes them: one text for
        // one file.
        if (group & ((uint32_t{1} << (8 * padding)) - 1)) return std::nullopt;
        for (int k = 0; k < 3 - padding; ++k)
            out += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
    }
    return out;
}

// A longer line can only hold a file larger than the largest: refused before it is decoded.
constexpr size_t kLongestStartingFileLine = (kLargestStartingFile + 2) / 3 * 4;

// A whole number as the game writes one: decimal digits, no sign, no leading zero.
template <typename Int>
std::optional<Int> WrittenNumber(std::string_view text) {
    // One spelling for each number: "0" passes, while "007", "+7" and an empty value do not.
    if (text.empty() || (text.size() > 1 && text[0] == '0') ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return ParseInt<Int>(text);
}

// Takes a replay's lines one at a time, so that a file need not be held whole: the header,
// each "NAME VALUE", then the events up to the close.
class ReplayReader {
  public:
    ReplayReader(const std::string& source, Replay& replay) : source_(source), replay_(replay) {
        replay_.events.Clear();
        // Known only from the file (its rules line, or its format's): never this game's own
        // rules by default, which would let a foreign replay pass as ours.
        replay_.rulesVersion = 0;
    }

    // One line without its line end; false once the replay is found damaged.
    bool Line(std::string_view line) {
        ++line_;
        try {
            if (step_ < kHeader.size())
                HeaderLine(line);
            else
                EventLine(line);
            return true;
        } catch (const std::runtime_error& e) {
            // A std::bad_alloc is not a runtime_error, so it passes through here to
            // ReadReplayFile's own handler.
            error_ = e.what();
            return false;
        }
    }

    // After the last line; false when the replay is cut short.
    bool End() {
        if (step_ < kHeader.size()) {
            error_ = Where() + "the file ends before its " + std::string(kHeader[step_]) + " line";
            return false;
        }
        if (replay_.events.Empty() || replay_.events.Last().command != ScriptCommand::Close) {
            error_ = Where() + "the replay ends before its close event (cut short?)";
            return false;
        }
        return true;
    }

    const std::string& Error() const { return error_; }

  private:
    // step_ indexes this list, and the case numbers in HeaderLine, like the 4 and 5 tested there,
    // are positions in it: a line added or moved here has to change them too.
    static constexpr std::array<std::string_view, 7> kHeader{
        kMagic, "game", "rules", "seed", "rank-txt", "level-txt", "events"};

    std::string Where() const { return source_ + ":" + std::to_string(line_) + ": "; }
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(Where() + what);
    }

    // Tells a missing file from an empty one: "-" gives nothing, an empty value gives a string of
    // no bytes. Base64 text cannot be taken for the first, since '-' is not in the alphabet.
    std::optional<std::string> File(std::string_view value) const {
        if (value == kMissing) return std::nullopt;
        const std::string name(kHeader[step_]);
        const auto tooLarge = [&] {
            Fail("the " + name + " line brings a file of more than " +
                 std::to_string(kLargestStartingFile) +
                 " bytes, larger than any the game starts from");
        };
        // The longest line let through, 22369624 characters, can still decode to 16777218 bytes,
        // two over the limit of 16777216, so the size is checked again after decoding.
        if (value.size() > kLongestStartingFileLine) tooLarge();
        std::optional<std::string> bytes = FromBase64(value);
        if (!bytes) Fail("the " + name + " line is not base64, got " + Quoted(value));
        if (bytes->size() > kLargestStartingFile) tooLarge();
        return bytes;
    }

    // Checks the line against the name due at step_ and stores its value. step_ moves on last,
    // because File and the messages still name the current line by it.
    void HeaderLine(std::string_view line) {
        const size_t space = line.find(' ');
        if (line.substr(0, space) != kHeader[step_])
            Fail("expected the " + std::string(kHeader[step_]) + " line, got " + Quoted(line));
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        // A carried file of no bytes is written "rank-txt ", with the space: without it the
        // line is not the game's, though its value would read the same.
        if (space == std::string_view::npos && (step_ == 4 || step_ == 5))
            Fail("the " + std::string(kHeader[step_]) + " line has no value after its name");
        switch (step_) {
            case 0: {
                const std::optional<int> format = WrittenNumber<int>(value);
                if (!format || *format < 1)
                    Fail("not a replay format number (1, 2, ...), got " + Quoted(value));
                if (*format > kReplayFormat)
                    Fail("written in replay format " + std::to_string(*format) +
                         " by a newer game; this one reads format " +
                         std::to_string(kReplayFormat));
                format_ = *format;
                break;
            }
            case 1:
                // It goes into the proof as it is: only the form the game gives it.
                if (!IsGameVersion(value))
                    Fail(
                        "the game line is not a game version (numbers and dots, such as "
                        "1.0.0), got " +
                        Quoted(value));
                replay_.gameVersion = std::string(value);
                // Format 1 had no rules line: all its replays were made under the first rules.
                replay_.rulesVersion = 1;
                // Format 1 goes from step 1 to step 3: one step here and the usual one after the
                // switch. In format 2 the rules line replaces the 1 just set.
                if (format_ < 2) ++step_;
                break;
            case 2: {
                const std::optional<int> rules = WrittenNumber<int>(value);
                if (!rules || *rules < 1)
                    Fail("the rules version is not a number from 1, got " + Quoted(value));
                replay_.rulesVersion = *rules;
                break;
            }
            case 3: {
                const std::optional<uint32_t> seed = WrittenNumber<uint32_t>(value);
                if (!seed)
                    Fail("the seed is not a number from 0 to 4294967295, got " + Quoted(value));
                replay_.seed = *seed;
                break;
            }
            case 4:
                replay_.rankFile = File(value);
                break;
            case 5:
                replay_.levelFile = File(value);
                break;
            default:
                // Compared whole, because "events " with a trailing space has the right name and
                // an empty value.
                if (line != kHeader[step_])
                    Fail("nothing may follow 'events' on its line, got " + Quoted(line));
                parser_.emplace(source_, line_ + 1);
                break;
        }
        ++step_;
    }

    // Takes a script line through the parser, then applies limits that hold for a replay but not
    // for a script in general: nothing after the close, a last frame, and a most of events before
    // one frame. The checks come before Append, so the tape still ends with the previous event
    // when they look at it.
    void EventLine(std::string_view line) {
        ScriptParser::Result r = parser_->Next(line);
        // The parser's message already has source and line in front; Fail would put them there
        // twice.
        if (!r.error.empty()) throw std::runtime_error(r.error);
        if (!r.event) return;
        EventTape& events = replay_.events;
        if (!events.Empty() && events.Last().command == ScriptCommand::Close)
            Fail("an event after the close");
        const int64_t frame = r.event->frame;
        if (frame > kMostReplayFrames)
            Fail("frame " + std::to_string(frame) +
                 " is past the longest session a replay holds (" +
                 std::to_string(kMostReplayFrames) + " frames, a day)");
        // Frames 5, 5, 6 count as 1, 2, 1. This relies on the parser refusing a lower frame, so
        // that equal frames stand together.
        eventsInFrame_ = !events.Empty() && events.LastFrame() == frame ? eventsInFrame_ + 1 : 1;
        if (eventsInFrame_ > kMostEventsPerFrame)
            Fail("more than " + std::to_string(kMostEventsPerFrame) + " events before frame " +
                 std::to_string(frame) + ", more than a window makes");
        events.Append(*r.event);
    }

    const std::string& source_;
    Replay& replay_;
    // Empty until the events line is read; EventLine uses it without asking.
    std::optional<ScriptParser> parser_;
    size_t step_ = 0;
    int format_ = kReplayFormat;
    int line_ = 0;
    int eventsInFrame_ = 0;
    std::string error_;
};

}  // namespace

// The close is stamped with the frame it comes before, so a close at 41 means 40 frames and one at
// 1 means none. The tape must already end with its close.
int64_t FramesPlayed(const Replay& replay) {
    return replay.events.LastFrame() - 1;
}

// Cuts off one number each round. "1.0.0" ends on its third, which has no dot after it; "1." fails
// on the empty number behind the dot; "1.2.3.4.5" still has a dot after its fourth and falls out
// of the loop.
bool IsGameVersion(std::string_view text) {
    constexpr size_t kMostNumbers = 4;
    constexpr size_t kMostDigits = 9;
    for (size_t numbers = 1; numbers <= kMostNumbers; ++numbers) {
        const size_t dot = text.find('.');
        const std::string_view number = text.substr(0, dot);
        if (number.empty() || number.size() > kMostDigits ||
            number.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        if (dot == std::string_view::npos) return true;
        text.remove_prefix(dot + 1);
    }
    return false;
}

// Writes the header lines in the order of ReplayReader's kHeader. No close is added: the tape has
// to end with one, or the text will not read back.
std::string ReplayText(const Replay& replay) {
    const auto file = [](const std::optional<std::string>& bytes) {
        return bytes ? Base64(*bytes) : std::string(kMissing);
    };
    std::string text = std::string(kMagic) + " " + std::to_string(kReplayFormat) + "\n";
    text += "game " + replay.gameVersion + "\n";
    text += "rules " + std::to_string(replay.rulesVersion) + "\n";
    text += "seed " + std::to_string(replay.seed) + "\n";
    text += "rank-txt " + file(replay.rankFile) + "\n";
    text += "level-txt " + file(replay.levelFile) + "\n";
    text += "events\n";
    for (EventTape::Reader events = replay.events.Read(); !events.AtEnd();)
        text += ScriptLine(events.Next()) + "\n";
    return text;
}

Result<Replay> ReadReplay(const std::string& text, const std::string& sourceName) {
    Replay replay;
    ReplayReader reader(sourceName, replay);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The last line may lack its line end; when it has one, no empty line is read after it.
        if (end == std::string::npos) end = text.size();
        if (!reader.Line(std::string_view(text).substr(at, end - at))) {
            return Failure{reader.Error()};
        }
        at = end + 1;
    }
    if (!reader.End()) return Failure{reader.Error()};
    return replay;
}

Result<> OwnRules(const Replay& replay, const std::string& source) {
    if (replay.rulesVersion == kRulesVersion) return {};
    return Failure{source + ": made by game " + Printable(replay.gameVersion) +
                   " under rules version " + std::to_string(replay.rulesVersion) +
                   "; this game plays rules version " + std::to_string(kRulesVersion) +
                   " and cannot check it"};
}

Result<Replay> ReadReplayFile(const std::string& path, const std::function<bool()>& stopRequested) {
    try {
        Replay replay;
        ReplayReader reader(path, replay);
        // The start of a line whose end has not come yet, kept from one piece to the next.
        std::string partial;
        // take returns false both for a damaged line and for a requested stop; this tells them
        // apart afterwards.
        bool damaged = false;
        // A piece is a few thousand lines: a stop is taken within milliseconds.
        const auto take = [&](std::string_view bytes) {
            if (stopRequested && stopRequested()) return false;
            for (size_t end; (end = bytes.find('\n')) != std::string_view::npos;) {
                partial.append(bytes.substr(0, end));
                bytes.remove_prefix(end + 1);
                if (!reader.Line(partial)) {
                    damaged = true;
                    return false;
                }
                partial.clear();
            }
            partial.append(bytes);
            return true;
        };
        const Result<PieceReading> read = ReadFileInPieces(path, kLargestReplay, take);
        if (!read) return Failure{"cannot read the replay " + path + ": " + read.error()};
        switch (*read) {
            case PieceReading::Stopped:
                return Failure{damaged ? reader.Error() : std::string()};
            case PieceReading::Done:
                break;
        }
        // A last line without a line end is still in partial. End runs only when that line was
        // good, so Error holds the first fault.
        if ((!partial.empty() && !reader.Line(partial)) || !reader.End()) {
            return Failure{reader.Error()};
        }
        return replay;
    } catch (const std::bad_alloc&) {
        return Failure{"cannot read the replay " + path + ": not enough memory to hold it"};
    }
}

}  // namespace pekorin
