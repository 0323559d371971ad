#include "platform/settings.h"

#include <SDL.h>
#include <SimpleIni.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <new>
#include <stdexcept>

#include "base/board_identity.h"
#include "base/numbers.h"
#include "base/printable.h"
#include "os/folder.h"
#include "os/http.h"
#include "os/path_text.h"
#include "os/safe_write.h"
#include "os/whole_file.h"
#include "texts/languages.h"

namespace pekorin {

namespace {

constexpr size_t kLargestSettings = 64 << 10;
// A window further than this off any screen, or larger, is not a size anyone chose.
constexpr int kLargestCoordinate = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// ---- The file line by line, as the player wrote it.

enum class LineKind { Blank, Comment, Section, BrokenSection, Setting, NoSetting };

struct IniLine {
    std::string text;    // without its line ending
    std::string ending;  // "\n", "\r\n", "\r", or nothing on a last line without one
    LineKind kind = LineKind::Blank;
    // The section a line is in ("" before the first header); a header's own name.
    std::string section;
    // The lines after a broken header belong to no section the game can name.
    bool readable = true;
    std::string name;  // a setting's, trimmed
};

struct IniFile {
    std::string byteOrderMark;
    std::vector<IniLine> lines;
};

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Sorts a line out as SimpleIni does, so that both agree on what the file says.
void Classify(IniLine& line, std::string& section, bool& readable) {
    const std::string_view text = Trimmed(line.text);
    line.section = section;
    line.readable = readable;
    if (text.empty()) {
        line.kind = LineKind::Blank;
    } else if (text[0] == ';' || text[0] == '#') {
        line.kind = LineKind::Comment;
    } else if (text.find('\0') != std::string_view::npos) {
        // SimpleIni would read no further than this.
        line.kind = LineKind::NoSetting;
    } else if (text[0] == '[') {
        const size_t close = text.find(']');
        readable = close != std::string_view::npos;
        line.readable = readable;
        line.kind = readable ? LineKind::Section : LineKind::BrokenSection;
        if (readable) section = Trimmed(text.substr(1, close - 1));
        line.section = section;
    } else {
        const size_t equals = text.find('=');
        if (equals != std::string_view::npos) line.name = Trimmed(text.substr(0, equals));
        line.kind = line.name.empty() ? LineKind::NoSetting : LineKind::Setting;
    }
}

// Lines end as SimpleIni ends them: at LF, CR LF or a lone CR.
IniFile Split(std::string_view text) {
    IniFile file;
    if (text.starts_with(kByteOrderMark)) {
        file.byteOrderMark = kByteOrderMark;
        text.remove_prefix(kByteOrderMark.size());
    }
    std::string section;
    bool readable = true;
    while (!text.empty()) {
        IniLine line;
        const size_t end = text.find_first_of("\r\n");
        line.text = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            const size_t length = text.substr(end, 2) == "\r\n" ? 2 : 1;
            line.ending = text.substr(end, length);
            text.remove_prefix(end + length);
        }
        Classify(line, section, readable);
        file.lines.push_back(std::move(line));
    }
    return file;
}

std::string Joined(const IniFile& file) {
    std::string text = file.byteOrderMark;
    for (const IniLine& line : file.lines) text += line.text + line.ending;
    return text;
}

// ---- The settings the game knows.

std::optional<bool> Flag(std::string_view text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

std::optional<int> Number(std::string_view text, int min) {
    const std::optional<int> n = ParseInt<int>(text);
    if (!n || *n < min || *n > kLargestCoordinate) return std::nullopt;
    return n;
}

std::optional<std::string> NumberText(const std::optional<int>& n) {
    if (!n) return std::nullopt;
    return std::to_string(*n);
}

std::string FlagText(bool b) {
    return b ? "true" : "false";
}

// What each of the window's own keys does, for the player who chose one to walk with.
struct ReservedKey {
    SDL_Scancode code;
    const char* use;
};
constexpr ReservedKey kReservedKeys[] = {
    {SDL_SCANCODE_P, "the pause"},
    {SDL_SCANCODE_M, "mute"},
    {SDL_SCANCODE_ESCAPE, "the pause"},
    {SDL_SCANCODE_PAUSE, "the pause"},
    {SDL_SCANCODE_F1, "how to play"},
    {SDL_SCANCODE_F2, "the settings"},
    {SDL_SCANCODE_F3, "the frame figures"},
    {SDL_SCANCODE_F5, "the music's volume"},
    {SDL_SCANCODE_F6, "the music's volume"},
    {SDL_SCANCODE_F7, "the effects' volume"},
    {SDL_SCANCODE_F8, "the effects' volume"},
    {SDL_SCANCODE_F9, "the replays page"},
    {SDL_SCANCODE_F11, "full screen"},
    {SDL_SCANCODE_F12, "a screenshot"},
    {SDL_SCANCODE_RETURN, "full screen (with Alt)"},
    {SDL_SCANCODE_KP_ENTER, "full screen (with Alt)"},
    {SDL_SCANCODE_U, "sending a record to the board"},
};

const ReservedKey* Reserved(SDL_Scancode code) {
    for (const ReservedKey& key : kReservedKeys)
        if (key.code == code) return &key;
    return nullptr;
}

// Takes a walking key; else says why not.
std::string TakeWalkKey(std::string& key, std::string_view value) {
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(value).c_str());
    if (code == SDL_SCANCODE_UNKNOWN)
        return "expected one of SDL's key names, such as W, Up or Keypad 8";
    // SDL's own spelling, so that "w" and "W" are the same setting.
    const std::string name = SDL_GetScancodeName(code);
    if (const ReservedKey* reserved = Reserved(code)) {
        std::string keys;
        for (const ReservedKey& k : kReservedKeys)
            keys += std::string(keys.empty() ? "" : ", ") + SDL_GetScancodeName(k.code);
        return name + " is the window's key for " + reserved->use +
               "; expected another of SDL's key names (the window keeps " + keys + " for itself)";
    }
    key = name;
    return "";
}

struct KnownSetting {
    std::string_view section, name;
    // The value as the file spells it; nothing when the setting is unset.
    std::optional<std::string> (*text)(const WindowSettings&);
    // Takes a value; else says what values would do.
    std::string (*take)(WindowSettings&, std::string_view value);
    // What an unset setting means, when it has no value of its own.
    const char* unsetMeans = nullptr;
};

constexpr const char* kFittingSize = "the size that fits the display";
constexpr const char* kSystemsPlace = "the place the system chooses";

template <int WindowSettings::*kVolume>
KnownSetting Volume(std::string_view name) {
    return {"sound", name, [](const WindowSettings& s) { return NumberText(s.*kVolume); },
            [](WindowSettings& s, std::string_view v) -> std::string {
                const std::optional<int> n = ParseInt<int>(v);
                if (!n || *n < 0 || *n > 100) return "expected a whole number from 0 to 100";
                s.*kVolume = *n;
                return "";
            }};
}

template <bool WindowSettings::*kFlag>
KnownSetting FlagSetting(std::string_view section, std::string_view name) {
    return {section, name,
            [](const WindowSettings& s) { return std::optional(FlagText(s.*kFlag)); },
            [](WindowSettings& s, std::string_view v) -> std::string {
                const std::optional<bool> f = Flag(v);
                if (!f) return "expected true or false (or 1 or 0)";
                s.*kFlag = *f;
                return "";
            }};
}

template <std::optional<int> WindowSettings::*kNumber, int kLeast>
KnownSetting NumberSetting(std::string_view name, const char* unsetMeans) {
    return {"window", name, [](const WindowSettings& s) { return NumberText(s.*kNumber); },
            [](WindowSettings& s, std::string_view v) -> std::string {
                const std::optional<int> n = Number(v, kLeast);
                if (!n)
                    return "expected a whole number from " + std::to_string(kLeast) + " to " +
                           std::to_string(kLargestCoordinate);
                s.*kNumber = n;
                return "";
            },
            unsetMeans};
}

constexpr std::string_view kWalkNames[] = {"up", "down", "left", "right"};

template <size_t kWay>
KnownSetting WalkKey() {
    return {"keys", kWalkNames[kWay],
            [](const WindowSettings& s) { return std::optional(s.walkKeys[kWay]); },
            [](WindowSettings& s, std::string_view v) { return TakeWalkKey(s.walkKeys[kWay], v); }};
}

constexpr std::string_view kHerdNames[] = {"herd_up", "herd_down", "herd_left", "herd_right"};

template <size_t kWay>
KnownSetting HerdKey() {
    return {"keys", kHerdNames[kWay],
            [](const WindowSettings& s) {
                const std::string& key = s.herdKeys[kWay];
                return std::optional(key.empty() ? std::string("none") : key);
            },
            [](WindowSettings& s, std::string_view v) -> std::string {
                if (v == "none") {
                    s.herdKeys[kWay].clear();
                    return "";
                }
                const std::string why = TakeWalkKey(s.herdKeys[kWay], v);
                return why.empty() ? why : why + ", or none";
            }};
}

template <int WindowSettings::*kPad>
KnownSetting PadSetting(std::string_view name) {
    return {"pads", name, [](const WindowSettings& s) { return NumberText(s.*kPad); },
            [](WindowSettings& s, std::string_view v) -> std::string {
                const std::optional<int> n = ParseInt<int>(v);
                if (!n || *n < 0 || *n > kMostPadsChosen)
                    return "expected the number of a pad plugged in, 1 to " +
                           std::to_string(kMostPadsChosen) + ", or 0 for none";
                s.*kPad = *n;
                return "";
            }};
}

std::string WhyNotBoardUrl(std::string_view v) {
    if (ReadWebAddress(v)) return "";
    return "expected the board's address, such as http://127.0.0.1:8080";
}

std::string WhyNotBoardName(std::string_view v) {
    return CheckBoardName(v).error();
}

std::string WhyNotPlayerKey(std::string_view v) {
    if (IsMadePlayerKey(v)) return "";
    return "expected the key the game made: " + std::to_string(2 * kPlayerKeyBytes) +
           " digits 0-9 and a-f";
}

// A text of the board's, unset while empty, and refused when kWhy says why.
template <std::string WindowSettings::*kText, std::string (*kWhy)(std::string_view)>
KnownSetting BoardSetting(std::string_view name) {
    return {"board", name,
            [](const WindowSettings& s) -> std::optional<std::string> {
                if ((s.*kText).empty()) return std::nullopt;
                return s.*kText;
            },
            [](WindowSettings& s, std::string_view v) -> std::string {
                std::string why = kWhy(v);
                if (why.empty()) s.*kText = std::string(v);
                return why;
            },
            "none"};
}

// In the order a new file lists them.
const KnownSetting kKnown[] = {
    NumberSetting<&WindowSettings::width, 1>("width", kFittingSize),
    NumberSetting<&WindowSettings::height, 1>("height", kFittingSize),
    NumberSetting<&WindowSettings::x, -kLargestCoordinate>("x", kSystemsPlace),
    NumberSetting<&WindowSettings::y, -kLargestCoordinate>("y", kSystemsPlace),
    FlagSetting<&WindowSettings::fullscreen>("window", "fullscreen"),
    FlagSetting<&WindowSettings::integerScale>("window", "integer_scale"),
    FlagSetting<&WindowSettings::fullscreenIntegerScale>("window", "fullscreen_integer_scale"),
    {"window", "renderer",
     [](const WindowSettings& s) -> std::optional<std::string> {
         if (s.renderer.empty()) return std::nullopt;
         return s.renderer;
     },
     [](WindowSettings& s, std::string_view v) -> std::string {
         // A driver's name: a short word of letters, digits and underscores.
         const bool word =
             v.size() <= 32 &&
             v.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string_view::npos;
         if (!word)
             return "expected auto or the name of one of SDL's render drivers, such as software "
                    "or opengl";
         s.renderer = v == "auto" ? "" : std::string(v);
         return "";
     },
     "auto"},
    FlagSetting<&WindowSettings::mute>("sound", "mute"),
    Volume<&WindowSettings::musicVolume>("music_volume"),
    Volume<&WindowSettings::effectVolume>("effect_volume"),
    WalkKey<0>(),
    WalkKey<1>(),
    WalkKey<2>(),
    WalkKey<3>(),
    HerdKey<0>(),
    HerdKey<1>(),
    HerdKey<2>(),
    HerdKey<3>(),
    PadSetting<&WindowSettings::pad1>("pad1"),
    PadSetting<&WindowSettings::pad2>("pad2"),
    {"game", "language",
     [](const WindowSettings& s) -> std::optional<std::string> {
         if (!s.language) return std::nullopt;
         return std::string(LanguageCode(*s.language));
     },
     [](WindowSettings& s, std::string_view v) -> std::string {
         s.language = ParseLanguage(v);
         return s.language ? "" : "expected en or ja";
     },
     "the locale's language"},
    BoardSetting<&WindowSettings::boardUrl, WhyNotBoardUrl>("url"),
    BoardSetting<&WindowSettings::boardName, WhyNotBoardName>("name"),
    BoardSetting<&WindowSettings::boardKey, WhyNotPlayerKey>("key"),
};
constexpr size_t kWidth = 0, kHeight = 1, kX = 2, kY = 3;

bool ReadSetting(const IniLine& line) {
    return line.kind == LineKind::Setting && line.readable;
}

bool Sets(const IniLine& line, const KnownSetting& known) {
    return ReadSetting(line) && line.section == known.section && line.name == known.name;
}

std::string WhatUnsetMeans(const KnownSetting& known) {
    if (const std::optional<std::string> value = known.text(WindowSettings{})) return *value;
    return known.unsetMeans;
}

// ---- Writing a setting back in place.

// The line ending new lines take: the one of the line they follow, else the file's own.
std::string EndingAfter(const IniFile& file, size_t index) {
    if (index < file.lines.size() && !file.lines[index].ending.empty())
        return file.lines[index].ending;
    for (const IniLine& line : file.lines)
        if (!line.ending.empty()) return line.ending;
    return "\n";
}

void InsertLines(IniFile& file, size_t at, std::vector<IniLine> lines) {
    const std::string ending = EndingAfter(file, at - 1);
    if (at > 0 && file.lines[at - 1].ending.empty()) file.lines[at - 1].ending = ending;
    for (IniLine& line : lines) line.ending = ending;
    file.lines.insert(file.lines.begin() + static_cast<ptrdiff_t>(at),
                      std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

void SetInPlace(IniFile& file, const KnownSetting& known, const std::optional<std::string>& value) {
    std::vector<IniLine>& lines = file.lines;
    if (!value) {
        for (size_t i = lines.size(); i-- > 0;) {
            if (!Sets(lines[i], known)) continue;
            lines.erase(lines.begin() + static_cast<ptrdiff_t>(i));
            // A lone CR before an empty line's LF would read as one CR LF: say so at once, so
            // that the lines kept are the lines read back.
            if (i > 0 && i < lines.size() && lines[i - 1].ending == "\r" && lines[i].text.empty() &&
                lines[i].ending == "\n") {
                lines[i - 1].ending = "\r\n";
                lines.erase(lines.begin() + static_cast<ptrdiff_t>(i));
            }
        }
        return;
    }
    IniLine setting;
    setting.text = std::string(known.name) + "=" + *value;
    setting.kind = LineKind::Setting;
    setting.section = known.section;
    setting.name = known.name;
    // The line whose value counts is the last.
    for (size_t i = lines.size(); i-- > 0;) {
        if (!Sets(lines[i], known)) continue;
        lines[i].text = setting.text;
        return;
    }
    // Else after the last setting of the last such section, before what heads the next.
    size_t header = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == LineKind::Section && lines[i].section == known.section) header = i;
    if (header == lines.size()) {
        IniLine heading;
        heading.text = "[" + std::string(known.section) + "]";
        heading.kind = LineKind::Section;
        heading.section = known.section;
        InsertLines(file, lines.size(), {heading, setting});
        return;
    }
    size_t last = header;
    for (size_t i = header + 1; i < lines.size() && lines[i].kind != LineKind::Section &&
                                lines[i].kind != LineKind::BrokenSection;
         ++i)
        if (lines[i].kind == LineKind::Setting) last = i;
    InsertLines(file, last + 1, {setting});
}

// ---- Reading the settings.

struct Problem {
    size_t line;  // from 0
    std::string what;
};

struct Reading {
    WindowSettings settings;
    std::vector<Problem> problems;  // in the file's order
};

Reading Read(const IniFile& file) {
    const std::vector<IniLine>& lines = file.lines;
    // SimpleIni reads the values, given only the lines taken for headers and settings: it
    // passes over a broken header yet keeps its name for the lines after it, and it keeps
    // no line numbers, which the messages and the writing back in place need.
    std::string taken;
    for (const IniLine& line : lines) {
        if (line.kind == LineKind::Section || ReadSetting(line)) taken += line.text;
        taken += '\n';
    }
    // Names are told apart by case, values kept as written, the last of a name counting.
    CSimpleIniCaseA ini(false, false, false);
    // Without a byte order mark nothing is converted: only memory can fail it.
    if (ini.LoadData(taken) < 0) throw std::bad_alloc();

    Reading read;
    std::vector<Problem>& problems = read.problems;
    // Enough of a line to tell which it was, and nothing that could steer the terminal.
    constexpr size_t kShownCharacters = 80;
    const auto shown = [&](size_t line) {
        return ShownText(Trimmed(lines[line].text), kShownCharacters);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::NoSetting)
            problems.push_back(
                {i, shown(i) + ": expected NAME=VALUE, a [SECTION] or a ; comment; passed over"});
        if (lines[i].kind == LineKind::BrokenSection)
            problems.push_back({i, shown(i) +
                                       ": expected [NAME]; the lines up to the next section are "
                                       "passed over"});
    }

    WindowSettings& s = read.settings;
    // Where each known setting's value came from, and whether it was refused.
    std::optional<size_t> lineOf[std::size(kKnown)];
    bool refused[std::size(kKnown)] = {};
    for (size_t k = 0; k < std::size(kKnown); ++k) {
        const KnownSetting& known = kKnown[k];
        std::vector<size_t> at;
        for (size_t i = 0; i < lines.size(); ++i)
            if (Sets(lines[i], known)) at.push_back(i);
        if (at.empty()) continue;
        const char* value = ini.GetValue(std::string(known.section).c_str(),
                                         std::string(known.name).c_str(), nullptr);
        if (!value) throw std::logic_error("SimpleIni lost a setting of settings.ini");
        // The player who edits the first of two would wonder why nothing changes.
        for (size_t j = 0; j + 1 < at.size(); ++j)
            problems.push_back({at[j], shown(at[j]) + ": set again on line " +
                                           std::to_string(at.back() + 1) +
                                           ", which is the one used"});
        lineOf[k] = at.back();
        const std::string why = known.take(s, value);
        if (why.empty()) continue;
        refused[k] = true;
        problems.push_back(
            {at.back(), shown(at.back()) + ": " + why + "; using " + WhatUnsetMeans(known)});
    }
    // Half a size or half a place is none; a half that was refused has said so already.
    const auto halves = [&](size_t first, size_t second, std::optional<int>& a,
                            std::optional<int>& b) {
        if (a.has_value() == b.has_value()) return;
        const size_t there = a ? first : second, missing = a ? second : first;
        if (!refused[missing])
            problems.push_back({*lineOf[there], shown(*lineOf[there]) + ": expected " +
                                                    std::string(kKnown[missing].name) +
                                                    " as well; using " + kKnown[there].unsetMeans});
        a.reset();
        b.reset();
    };
    halves(kWidth, kHeight, s.width, s.height);
    halves(kX, kY, s.x, s.y);

    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return read;
}

// The lines of the file that are the player's own: all but the headers of the game's sections
// and the settings it took, which a rewrite may change; the player's comments, names the game
// does not know, refused values and lines that are no setting, which it never changes. Each
// with its line ending, so that other line endings are the player's too.
std::vector<std::string> PlayersOwnLines(const IniFile& file) {
    const std::vector<Problem> problems = Read(file).problems;
    std::vector<std::string> own;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const IniLine& line = file.lines[i];
        const auto ofTheGame = [&](const KnownSetting& known) {
            return line.kind == LineKind::Section ? line.section == known.section
                                                  : Sets(line, known);
        };
        const bool refused = std::any_of(problems.begin(), problems.end(),
                                         [&](const Problem& p) { return p.line == i; });
        if (refused || std::none_of(std::begin(kKnown), std::end(kKnown), ofTheGame))
            own.push_back(line.text + line.ending);
    }
    return own;
}

// Whether every one of `lines` is in `kept` too, in the same order.
bool AllKept(const std::vector<std::string>& lines, const std::vector<std::string>& kept) {
    size_t k = 0;
    for (const std::string& line : lines) {
        while (k < kept.size() && kept[k] != line) ++k;
        if (k == kept.size()) return false;
        ++k;
    }
    return true;
}

// Keeps `bytes`, the file before a rewrite, as `backup` when there is no copy yet, or when
// they hold something of the player's own that the copy lacks. A copy is never replaced by
// what only the game's own changes tell apart, so that it keeps what the player wrote by
// hand, also after the game has changed a refused value at the player's bidding.
Result<> KeepCopy(const std::string& backup, const std::string& bytes) {
    const PathKind kind = KindOf(backup, false);
    if (kind == PathKind::Missing) {
        bool taken = false;
        const Result<> made = CreateNewFile(backup, bytes, taken);
        if (made || taken) return {};
        return made;
    }
    // A folder or a link of that name is the player's, and is never written over or through.
    if (kind != PathKind::RegularFile) return Failure{"something other than a file has that name"};
    const Result<std::string> copy = ReadWholeFile(backup, kLargestSettings);
    if (!copy) return Failure{"the copy there cannot be read (" + copy.error() + ")"};
    if (AllKept(PlayersOwnLines(Split(bytes)), PlayersOwnLines(Split(*copy)))) return {};
    return ReplaceFile(backup, bytes);
}

}  // namespace

bool KeyReservedByWindow(const std::string& sdlKeyName) {
    return Reserved(SDL_GetScancodeFromName(sdlKeyName.c_str())) != nullptr;
}

std::optional<std::string> WindowUseOfKey(const std::string& sdlKeyName) {
    if (const ReservedKey* key = Reserved(SDL_GetScancodeFromName(sdlKeyName.c_str())))
        return key->use;
    return std::nullopt;
}

SettingsRead ReadSettingsText(std::string_view text, std::string_view name) {
    Reading reading = Read(Split(text));
    SettingsRead read{std::move(reading.settings), {}};
    for (const Problem& problem : reading.problems)
        read.problems.push_back(std::string(name) + ":" + std::to_string(problem.line + 1) + ": " +
                                problem.what);
    return read;
}

Result<SettingsRead> LoadSettings(const std::string& path) {
    // No file yet is the usual first start, not something to report.
    if (KindOf(path, true) == PathKind::Missing) return SettingsRead{};
    const Result<std::string> text = ReadWholeFile(path, kLargestSettings);
    if (!text)
        return Failure{"cannot read the settings " + path + " (" + text.error() +
                       "); using the defaults"};
    return ReadSettingsText(*text, path);
}

std::string SettingsText(const WindowSettings& s) {
    const auto flag = [](bool b) { return b ? "true" : "false"; };
    std::string text = "; How the window of pekorin was left. Written by the game.\n[window]\n";
    if (s.width && s.height)
        text +=
            "width=" + std::to_string(*s.width) + "\nheight=" + std::to_string(*s.height) + "\n";
    if (s.x && s.y) text += "x=" + std::to_string(*s.x) + "\ny=" + std::to_string(*s.y) + "\n";
    text += std::string("fullscreen=") + flag(s.fullscreen) + "\n";
    text += std::string("integer_scale=") + flag(s.integerScale) + "\n";
    text += std::string("fullscreen_integer_scale=") + flag(s.fullscreenIntegerScale) + "\n";
    if (!s.renderer.empty()) text += "renderer=" + s.renderer + "\n";
    text += std::string("[sound]\nmute=") + flag(s.mute) + "\n";
    text += "music_volume=" + std::to_string(s.musicVolume) + "\n";
    text += "effect_volume=" + std::to_string(s.effectVolume) + "\n";
    text += "[keys]\n; Player 2 walks with these as well as the arrows; W, S, A and D, say.\n";
    for (size_t i = 0; i < s.walkKeys.size(); ++i)
        text += std::string(kWalkNames[i]) + "=" + s.walkKeys[i] + "\n";
    text += "; Player 1 steers the herd with these in a two-player match (none for no key).\n";
    for (size_t i = 0; i < s.herdKeys.size(); ++i)
        text += std::string(kHerdNames[i]) + "=" +
                (s.herdKeys[i].empty() ? "none" : s.herdKeys[i]) + "\n";
    text += "[pads]\n; Which pad plugged in (1, 2, ...) is pad 1 and pad 2; 0 for none.\n";
    text += "pad1=" + std::to_string(s.pad1) + "\npad2=" + std::to_string(s.pad2) + "\n";
    if (s.language) text += "[game]\nlanguage=" + std::string(LanguageCode(*s.language)) + "\n";
    if (!s.boardUrl.empty() || !s.boardName.empty() || !s.boardKey.empty()) {
        text += "[board]\n";
        if (!s.boardUrl.empty()) text += "url=" + s.boardUrl + "\n";
        if (!s.boardName.empty()) text += "name=" + s.boardName + "\n";
        // The player's key is the player's alone: whoever has it can enter records as them.
        if (!s.boardKey.empty()) text += "key=" + s.boardKey + "\n";
    }
    return text;
}

std::string EditSettingsText(std::string_view text, const WindowSettings& before,
                             const WindowSettings& after) {
    IniFile file = Split(text);
    for (const KnownSetting& known : kKnown) {
        const std::optional<std::string> wanted = known.text(after);
        if (known.text(before) != wanted) SetInPlace(file, known, wanted);
    }
    return Joined(file);
}

Result<> SaveSettings(const std::string& path, const WindowSettings& before,
                      const WindowSettings& after) {
    std::error_code ec;
    std::filesystem::create_directories(PathFromText(path).parent_path(), ec);
    if (ec) return Failure{"cannot make the folder of " + path + ": " + ec.message()};
    std::string text = SettingsText(after);
    if (KindOf(path, true) != PathKind::Missing) {
        const Result<std::string> now = ReadWholeFile(path, kLargestSettings);
        if (!now) return Failure{FailureNamingFile(path, now.error()) + "; it is left as it is"};
        text = EditSettingsText(*now, before, after);
        if (text == *now) return {};
        if (const Result<> kept = KeepCopy(path + ".bak", *now); !kept)
            return Failure{FailureNamingFile(path, "not saved, as it could not be kept first as " +
                                                       BaseName(path) + ".bak: " + kept.error())};
    }
    if (const Result<> saved = ReplaceFile(path, text); !saved)
        return Failure{FailureNamingFile(path, saved.error())};
    return {};
}

}  // namespace pekorin
