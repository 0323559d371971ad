/*
 * Turns lines of the input script into events and events back into lines. ScriptParser::Next
 * splits a line into words, and a Cursor takes them one by one: the frame, the command, then the
 * arguments that ReadArguments picks by command. A word that does not fit is thrown as an
 * Expected, which Next catches and returns as an error text with source and line. Reading and
 * writing share the name tables, so a name changed there changes for both, but ReadArguments and
 * ScriptLine have to be kept to the same order of arguments by hand.
 */
#include "tape/script.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "base/numbers.h"
#include "base/printable.h"

namespace pekorin {

namespace {

// A malformed line: the text says what was expected there.
struct Expected {
    // Continues a message that begins "expected ", so it is worded as a noun phrase, with what was
    // got instead after it.
    std::string what;
};

// The casts matter: tolower is undefined for a negative char, which a byte above 127 can be.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A '#' ends the words even in the middle of one: "5 close#end" gives "5" and "close". The words
// are views into the line, which must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
               line[end] != '#')
            ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// Walks the words of one line, turning each into a value or an Expected.
class Cursor {
  public:
    explicit Cursor(std::vector<std::string_view> words) : words_(std::move(words)) {}

    std::string_view Word(const std::string& what) {
        if (next_ >= words_.size()) throw Expected{what + ", got the end of the line"};
        return words_[next_++];
    }

    bool AtEnd() const { return next_ >= words_.size(); }

    template <typename Int>
    Int Number(const std::string& what, Int min, Int max) {
        const std::string_view w = Word(what);
        const std::optional<Int> value = ParseInt<Int>(w);
        // A script may come from anyone (a replay's events are one): its bytes are shown,
        // never written as they are.
        if (!value || *value < min || *value > max) throw Expected{what + ", got " + Quoted(w)};
        return *value;
    }

    // Case is ignored, and the table's value comes back, not the word as typed: "HAND1" gives
    // "Hand1".
    template <typename T, size_t N>
    T OneOf(const std::string& what, const std::array<std::pair<std::string_view, T>, N>& choices) {
        const std::string_view w = Word(what);
        for (const auto& [name, value] : choices)
            if (SameWord(w, name)) return value;
        throw Expected{what + ", got " + Quoted(w)};
    }

    void End() {
        if (!AtEnd()) throw Expected{"the end of the line, got " + Quoted(words_[next_])};
    }

  private:
    std::vector<std::string_view> words_;
    size_t next_ = 0;
};

// PadOff has no word of its own: it is written as a pad command with "off" in place of the axes,
// which ReadArguments and ScriptLine each handle.
constexpr std::array<std::pair<std::string_view, ScriptCommand>, 10> kCommands{{
    {"key", ScriptCommand::Key},
    {"cursor", ScriptCommand::Cursor},
    {"press", ScriptCommand::Press},
    {"click", ScriptCommand::Click},
    {"shortcut", ScriptCommand::Shortcut},
    {"track", ScriptCommand::Track},
    {"pad", ScriptCommand::Pad},
    {"active", ScriptCommand::Active},
    {"close", ScriptCommand::Close},
    {"nop", ScriptCommand::Nop},
}};

// Needs an entry for each Key: the size is kKeyCount, and a table with one left out would still
// compile, with an empty name at its end.
constexpr std::array<std::pair<std::string_view, Key>, kKeyCount> kKeys{{
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Enter", Key::Enter},
    {"LButton", Key::LButton},
    {"Space", Key::Space},
    {"Restart", Key::Restart},
    {"SpeedDown", Key::SpeedDown},
    {"SpeedUp", Key::SpeedUp},
    {"FewerCritters", Key::FewerCritters},
    {"MoreCritters", Key::MoreCritters},
    {"HerdUp", Key::HerdUp},
    {"HerdDown", Key::HerdDown},
    {"HerdLeft", Key::HerdLeft},
    {"HerdRight", Key::HerdRight},
}};

constexpr std::array<std::pair<std::string_view, bool>, 2> kUpDown{{{"down", true}, {"up", false}}};

constexpr std::array<std::pair<std::string_view, int>, 3> kButtons{{
    {"left", kMouseLeft},
    {"right", kMouseRight},
    {"middle", kMouseMiddle},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kClickTargets{{
    {"SpeedButton1", "SpeedButton1"},
    {"joybutton1", "joybutton1"},
    {"joyButton2", "joyButton2"},
    {"N2", "N2"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kTrackBars{{
    {"Hand1", "Hand1"},
    {"hand2", "hand2"},
}};

constexpr std::array<std::pair<std::string_view, bool>, 1> kCtrlZ{{{"ctrl+z", true}}};

constexpr std::array<std::pair<std::string_view, bool>, 2> kActive{{{"0", false}, {"1", true}}};

constexpr int32_t kIntMin = INT32_MIN;
constexpr int32_t kIntMax = INT32_MAX;

void ReadPoint(Cursor& c, ScriptEvent& e) {
    e.x = c.Number<int32_t>("X as a whole number", kIntMin, kIntMax);
    e.y = c.Number<int32_t>("Y as a whole number", kIntMin, kIntMax);
}

// e.command must be set before the call. Each case takes just its own words and End then refuses
// leftovers, so "7 close now" fails on "now".
void ReadArguments(Cursor& c, ScriptEvent& e) {
    switch (e.command) {
        case ScriptCommand::Key:
            e.key = c.OneOf(
                "a key name (Up, Down, Left, Right, Enter, LButton, Space, Restart, SpeedDown, "
                "SpeedUp, FewerCritters, MoreCritters, HerdUp, HerdDown, HerdLeft, HerdRight)",
                kKeys);
            e.down = c.OneOf("down or up after the key name", kUpDown);
            break;
        case ScriptCommand::Cursor:
            ReadPoint(c, e);
            break;
        case ScriptCommand::Press:
            ReadPoint(c, e);
            // A press without a button keeps the one a ScriptEvent starts with; ScriptLine writes
            // the button out each time.
            if (!c.AtEnd()) e.button = c.OneOf("a mouse button (left, right, middle)", kButtons);
            break;
        case ScriptCommand::Click:
            e.target = c.OneOf("a control to click (SpeedButton1, joybutton1, joyButton2, N2)",
                               kClickTargets);
            break;
        case ScriptCommand::Shortcut:
            c.OneOf("the shortcut ctrl+z", kCtrlZ);
            break;
        case ScriptCommand::Track:
            e.target = c.OneOf("a track bar (Hand1, hand2)", kTrackBars);
            e.position =
                c.Number<int32_t>("a track-bar position as a whole number", kIntMin, kIntMax);
            break;
        case ScriptCommand::Pad: {
            e.pad = c.Number<int>("a pad number, 1 or 2", 1, 2);
            const std::string axis = " axis from 0 to 65535, or off";
            const std::string_view first = c.Word("an X" + axis);
            // The word after the pad number decides between two forms, so it is taken as text
            // first: "9 pad 1 off" becomes PadOff, "9 pad 1 32767 0 2" a reading.
            if (SameWord(first, "off")) {
                e.command = ScriptCommand::PadOff;
                break;
            }
            // c has already moved past this word, so it gets a Cursor of its own to go through
            // Number's range check and message.
            Cursor x({first});
            e.padX = x.Number<uint32_t>("an X" + axis, 0, 65535);
            e.padY = c.Number<uint32_t>("a Y axis from 0 to 65535", 0, 65535);
            e.padButtons = c.Number<uint32_t>("a button word from 0 to 4294967295", 0, UINT32_MAX);
            break;
        }
        case ScriptCommand::Active:
            e.down = c.OneOf("0 or 1 after active", kActive);
            break;
        // PadOff stands here only to complete the switch: kCommands cannot yield it.
        case ScriptCommand::PadOff:
        case ScriptCommand::Close:
        case ScriptCommand::Nop:
            break;
    }
    c.End();
}

}  // namespace

// Gives an event, an error, or neither when the line is blank or only a comment. The line is
// counted in all three cases, so the numbers in messages match the source.
ScriptParser::Result ScriptParser::Next(std::string_view line) {
    ++lineNumber_;
    Result result;
    std::vector<std::string_view> words = Words(line);
    if (words.empty()) return result;
    try {
        Cursor c(std::move(words));
        ScriptEvent e;
        e.line = lineNumber_;
        // The cap at half the range lets two frame numbers be added without overflow.
        e.frame = c.Number<int64_t>("a frame number from 1 up at the start of the line", 1,
                                    INT64_MAX / 2);
        // An equal frame is fine, since several events may come before one: 5, 5, 7 pass and a 6
        // after them does not.
        if (e.frame < lastFrame_)
            throw Expected{"a frame number of at least " + std::to_string(lastFrame_) +
                           " (frames must not go down), got " + std::to_string(e.frame)};
        e.command = c.OneOf(
            "a command (key, cursor, press, click, shortcut, track, pad, active, close, nop)",
            kCommands);
        ReadArguments(c, e);
        // Reached only when the whole line was good; a refused line leaves lastFrame_ as it was
        // and the result without an event.
        lastFrame_ = e.frame;
        result.event = std::move(e);
    } catch (const Expected& expected) {
        result.error = source_ + ":" + std::to_string(lineNumber_) + ": expected " + expected.what;
    }
    return result;
}

namespace {

// OneOf the other way round. The "?" for a value not in the table is a word the parser refuses, so
// such a line does not read back.
template <typename T, size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, T>, N>& choices, T value) {
    for (const auto& [name, v] : choices)
        if (v == value) return name;
    return "?";
}

}  // namespace

// The frame brings its own space, the name follows, and add puts a space before each argument: a
// cursor move to 300, -4 before frame 12 gives "12 cursor 300 -4".
std::string ScriptLine(const ScriptEvent& e) {
    std::string line = std::to_string(e.frame) + " ";
    const auto add = [&line](auto... parts) { ((line += ' ', line += parts), ...); };
    line += NameOf(kCommands, e.command == ScriptCommand::PadOff ? ScriptCommand::Pad : e.command);
    switch (e.command) {
        case ScriptCommand::Key:
            add(NameOf(kKeys, e.key), NameOf(kUpDown, e.down));
            break;
        case ScriptCommand::Cursor:
            add(std::to_string(e.x), std::to_string(e.y));
            break;
        case ScriptCommand::Press:
            add(std::to_string(e.x), std::to_string(e.y), NameOf(kButtons, e.button));
            break;
        case ScriptCommand::Click:
            add(e.target);
            break;
        case ScriptCommand::Shortcut:
            add("ctrl+z");
            break;
        case ScriptCommand::Track:
            add(e.target, std::to_string(e.position));
            break;
        case ScriptCommand::Pad:
            add(std::to_string(e.pad), std::to_string(e.padX), std::to_string(e.padY),
                std::to_string(e.padButtons));
            break;
        case ScriptCommand::PadOff:
            add(std::to_string(e.pad), "off");
            break;
        case ScriptCommand::Active:
            add(e.down ? "1" : "0");
            break;
        case ScriptCommand::Close:
        case ScriptCommand::Nop:
            break;
    }
    return line;
}

// Stops at the first bad line and gives up the events read before it. On a Windows line end
// getline may leave the carriage return, which Words skips as whitespace.
Result<std::vector<ScriptEvent>> ReadScript(std::istream& in, const std::string& sourceName) {
    ScriptParser parser(sourceName);
    std::vector<ScriptEvent> events;
    std::string line;
    while (std::getline(in, line)) {
        ScriptParser::Result r = parser.Next(line);
        if (!r.error.empty()) return Failure{std::move(r.error)};
        if (r.event) events.push_back(std::move(*r.event));
    }
    return events;
}

}  // namespace pekorin
