#include "platform/settings.h"

#include <SDL.h>
#include <SimpleIni.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>

#include "base/numbers.h"
#include "os/folder.h"
#include "os/path_text.h"
#include "os/safe_write.h"
#include "os/whole_file.h"
#include "texts/languages.h"

namespace pekorin {

namespace {

constexpr size_t kLargestSettings = 64 << 10;
// A window further than this off any screen, or larger, is not a size anyone chose.
constexpr int kLargestCoordinate = 1 << 16;

std::optional<bool> Flag(const char* text) {
    if (std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0) return true;
    if (std::strcmp(text, "false") == 0 || std::strcmp(text, "0") == 0) return false;
    return std::nullopt;
}

std::optional<int> Number(const char* text, int min) {
    const std::optional<int> n = ParseInt<int>(text);
    if (!n || *n < min || *n > kLargestCoordinate) return std::nullopt;
    return n;
}

constexpr const char* kWalkNames[] = {"up", "down", "left", "right"};

// SDL's own spelling of a key, so that "w" and "W" are the same setting; empty when SDL
// knows no such key.
std::string KeyName(const char* text) {
    const SDL_Scancode code = SDL_GetScancodeFromName(text);
    if (code == SDL_SCANCODE_UNKNOWN) return "";
    return SDL_GetScancodeName(code);
}

// One name=value pair of a section; false for a value that cannot be the setting's. Names it
// does not know are left for newer versions.
bool TakeSetting(WindowSettings& s, const std::string& section, const std::string& name,
                 const char* value) {
    const std::string key = section + "." + name;
    if (key == "window.width" || key == "window.height") {
        const std::optional<int> n = Number(value, 1);
        if (!n) return false;
        (key == "window.width" ? s.width : s.height) = n;
    } else if (key == "window.x" || key == "window.y") {
        const std::optional<int> n = Number(value, -kLargestCoordinate);
        if (!n) return false;
        (key == "window.x" ? s.x : s.y) = n;
    } else if (key == "window.renderer") {
        // A driver's name: a short word of letters, digits and underscores.
        const std::string_view v = value;
        const bool word =
            v.size() <= 32 &&
            v.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string_view::npos;
        if (!word) return false;
        s.renderer = v == "auto" ? "" : std::string(v);
    } else if (key == "sound.music_volume" || key == "sound.effect_volume") {
        const std::optional<int> n = ParseInt<int>(value);
        if (!n || *n < 0 || *n > 100) return false;
        (key == "sound.music_volume" ? s.musicVolume : s.effectVolume) = *n;
    } else if (section == "keys") {
        for (size_t i = 0; i < std::size(kWalkNames); ++i) {
            if (name != kWalkNames[i]) continue;
            const std::string chosen = KeyName(value);
            if (chosen.empty() || KeyReservedByWindow(chosen)) return false;
            s.walkKeys[i] = chosen;
        }
    } else if (key == "game.language") {
        s.language = ParseLanguage(value);
        if (!s.language) return 0;
    } else if (key == "window.fullscreen" || key == "window.integer_scale" || key == "sound.mute") {
        const std::optional<bool> f = Flag(value);
        if (!f) return false;
        (key == "window.fullscreen" ? s.fullscreen
         : key == "sound.mute"      ? s.mute
                                    : s.integerScale) = *f;
    }
    return true;
}

std::string_view Trimmed(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// Where each "section.name" stands (its last line, the one whose value counts), and the first
// line that is neither blank, a comment, a section nor name=value. SimpleIni reads the values
// but passes over such a line without a word, and keeps no line numbers for the message.
struct Layout {
    int badLine = 0;
    std::map<std::string, int> lineOf;
};

Layout LayOut(std::string_view text) {
    Layout layout;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string section;
    int number = 0;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (const size_t close = line.find(']'); line[0] == '[' && close != line.npos) {
            section = Trimmed(line.substr(1, close - 1));
            continue;
        }
        const size_t equals = line.find('=');
        const std::string_view name =
            equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, equals));
        if (name.empty()) {
            if (layout.badLine == 0) layout.badLine = number;
            continue;
        }
        layout.lineOf[section + "." + std::string(name)] = number;
    }
    return layout;
}

}  // namespace

bool KeyReservedByWindow(const std::string& sdlKeyName) {
    const SDL_Scancode code = SDL_GetScancodeFromName(sdlKeyName.c_str());
    for (SDL_Scancode reserved :
         {SDL_SCANCODE_P, SDL_SCANCODE_M, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_PAUSE, SDL_SCANCODE_F1,
          SDL_SCANCODE_F3, SDL_SCANCODE_F5, SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8,
          SDL_SCANCODE_F11, SDL_SCANCODE_F12, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER})
        if (code == reserved) return true;
    return false;
}

Result<WindowSettings> LoadSettings(const std::string& path) {
    // No file yet is the usual first start, not something to report.
    if (KindOf(path, true) == PathKind::Missing) return WindowSettings{};
    const Result<std::string> text = ReadWholeFile(path, kLargestSettings);
    if (!text)
        return Failure{"cannot read the settings " + path + " (" + text.error() +
                       "); using the defaults"};
    int badLine = 0;
    const std::optional<WindowSettings> settings = ReadSettingsText(*text, badLine);
    if (!settings) {
        std::string message = path;
        if (badLine > 0) {
            message += ':';
            message += std::to_string(badLine);
        }
        return Failure{message + ": damaged settings; using the defaults"};
    }
    return *settings;
}

std::optional<WindowSettings> ReadSettingsText(const std::string& text, int& badLine) {
    badLine = 0;
    if (text.find('\0') != std::string::npos) return std::nullopt;
    const Layout layout = LayOut(text);
    // Names are told apart by case, values kept as written, one value for each name.
    CSimpleIniCaseA ini(false, false, false);
    if (ini.LoadData(text) < 0) return std::nullopt;
    WindowSettings settings;
    bool damaged = layout.badLine != 0;
    badLine = layout.badLine;
    CSimpleIniCaseA::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const auto& section : sections) {
        CSimpleIniCaseA::TNamesDepend names;
        ini.GetAllKeys(section.pItem, names);
        for (const auto& name : names) {
            if (TakeSetting(settings, section.pItem, name.pItem,
                            ini.GetValue(section.pItem, name.pItem, "")))
                continue;
            const std::string key = std::string(section.pItem) + "." + name.pItem;
            damaged = true;
            const auto at = layout.lineOf.find(key);
            if (at != layout.lineOf.end() && (badLine == 0 || at->second < badLine))
                badLine = at->second;
        }
    }
    // A size without its other half, or a place without its other half, is damage too.
    const bool halves = settings.width.has_value() == settings.height.has_value() &&
                        settings.x.has_value() == settings.y.has_value();
    if (damaged || !halves) return std::nullopt;
    return settings;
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
    if (!s.renderer.empty()) text += "renderer=" + s.renderer + "\n";
    text += std::string("[sound]\nmute=") + flag(s.mute) + "\n";
    text += "music_volume=" + std::to_string(s.musicVolume) + "\n";
    text += "effect_volume=" + std::to_string(s.effectVolume) + "\n";
    text += "[keys]\n; Player 2 walks with these. W, S, A and D are the usual alternative.\n";
    for (size_t i = 0; i < std::size(kWalkNames); ++i)
        text += std::string(kWalkNames[i]) + "=" + s.walkKeys[i] + "\n";
    if (s.language) text += "[game]\nlanguage=" + std::string(LanguageCode(*s.language)) + "\n";
    return text;
}

Result<> SaveSettings(const std::string& path, const WindowSettings& settings) {
    std::error_code ec;
    std::filesystem::create_directories(PathFromText(path).parent_path(), ec);
    if (ec) return Failure{"cannot make the folder of " + path + ": " + ec.message()};
    if (const Result<> saved = ReplaceFile(path, SettingsText(settings)); !saved)
        return Failure{FailureNamingFile(path, saved.error())};
    return {};
}

}  // namespace pekorin
