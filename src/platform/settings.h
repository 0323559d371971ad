// How the player likes the window: its size and place, full screen, whole-multiple
// scaling, mute, the volumes, player 2's walking keys and the language. Kept in settings.ini
// in the player's settings folder between runs; the game's rules never read it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/language.h"
#include "os/result.h"

namespace pekorin {

struct WindowSettings {
    // The window's size in screen units and its top-left corner, when it was ever moved or
    // resized; nothing means "work it out from the display".
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> x;
    std::optional<int> y;
    bool fullscreen = false;
    bool integerScale = false;
    bool mute = false;
    // Music and effects, each 0 to 100 % of the loudest the mix allows without clipping.
    int musicVolume = 100;
    int effectVolume = 100;
    // Player 2's walking keys, up, down, left and right, by SDL's key names ("Up", "W").
    std::array<std::string, 4> walkKeys{"Up", "Down", "Left", "Right"};
    // The renderer the player wants ("software", "opengl", ...); empty chooses by itself.
    std::string renderer;
    // The language the player chose; nothing follows the locale.
    std::optional<Language> language;

    bool operator==(const WindowSettings&) const = default;
};

// The window keeps these keys for itself; no walking key may be one of them.
bool KeyReservedByWindow(const std::string& sdlKeyName);

// The settings in the file; a missing file gives the defaults. An unreadable or damaged one
// fails with a line saying why, and the game starts with the defaults.
Result<WindowSettings> LoadSettings(const std::string& path);

// The settings in a file's text; nothing when it is damaged, with the first bad line's
// number in `badLine` when one is to blame (else 0).
std::optional<WindowSettings> ReadSettingsText(const std::string& text, int& badLine);

// The text of the settings file.
std::string SettingsText(const WindowSettings& settings);

// Writes the file atomically, making its folder.
Result<> SaveSettings(const std::string& path, const WindowSettings& settings);

}  // namespace pekorin
