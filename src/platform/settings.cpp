#include "platform/settings.h"

#include <SDL.h>
#include <ini.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/numbers.h"
#include "os/safe_write.h"
#include "os/whole_file.h"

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

// One name=value pair; returns 0 for a value that cannot be the setting's, which makes the
// parser report its line. Names it does not know are left for newer versions.
int TakeSetting(void* user, const char* section, const char* name, const char* value) {
    auto& s = *static_cast<WindowSettings*>(user);
    const std::string key = std::string(section) + "." + name;
    if (key == "window.width" || key == "window.height") {
        const std::optional<int> n = Number(value, 1);
        if (!n) return 0;
        (key == "window.width" ? s.width : s.height) = n;
    } else if (key == "window.x" || key == "window.y") {
        const std::optional<int> n = Number(value, -kLargestCoordinate);
        if (!n) return 0;
        (key == "window.x" ? s.x : s.y) = n;
    } else if (key == "window.renderer") {
        // A driver's name: a short word of letters, digits and underscores.
        const std::string_view v = value;
        const bool word =
            v.size() <= 32 &&
            v.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string_view::npos;
        if (!word) return 0;
        s.renderer = v == "auto" ? "" : std::string(v);
    } else if (key == "sound.music_volume" || key == "sound.effect_volume") {
        const std::optional<int> n = ParseInt<int>(value);
        if (!n || *n < 0 || *n > 100) return 0;
        (key == "sound.music_volume" ? s.musicVolume : s.effectVolume) = *n;
    } else if (std::string_view(section) == "keys") {
        for (size_t i = 0; i < std::size(kWalkNames); ++i) {
            if (std::strcmp(name, kWalkNames[i]) != 0) continue;
            const std::string chosen = KeyName(value);
            if (chosen.empty() || KeyReservedByWindow(chosen)) return 0;
            s.walkKeys[i] = chosen;
        }
    } else if (key == "game.language") {
        s.language = ParseLanguage(value);
        if (!s.language) return 0;
    } else if (key == "window.fullscreen" || key == "window.integer_scale" || key == "sound.mute") {
        const std::optional<bool> f = Flag(value);
        if (!f) return 0;
        (key == "window.fullscreen" ? s.fullscreen
         : key == "sound.mute"      ? s.mute
                                    : s.integerScale) = *f;
    }
    return 1;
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
    std::error_code ec;
    // No file yet is the usual first start, not something to report.
    if (!std::filesystem::exists(path, ec) && !ec) return WindowSettings{};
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
    WindowSettings settings;
    const int bad = ini_parse_string(text.c_str(), TakeSetting, &settings);
    badLine = std::max(bad, 0);
    // A size without its other half, or a place without its other half, is damage too.
    const bool halves = settings.width.has_value() == settings.height.has_value() &&
                        settings.x.has_value() == settings.y.has_value();
    if (bad != 0 || !halves || text.find('\0') != std::string::npos) return std::nullopt;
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
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) return Failure{"cannot make the folder of " + path + ": " + ec.message()};
    if (const Result<> saved = ReplaceFile(path, SettingsText(settings)); !saved)
        return Failure{FailureNamingFile(path, saved.error())};
    return {};
}

}  // namespace pekorin
