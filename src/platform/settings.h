// How the player likes the window: its size and place, full screen, whole-multiple
// scaling (in a window and in full screen), mute, the volumes, player 2's walking keys and
// the language. Kept in settings.ini in the player's settings folder between runs; the
// game's rules never read it.
//
// The file is the player's as much as the game's: one bad value costs that setting alone,
// and the game writes back only what was changed while it ran, in place, so that comments,
// names it does not know and values it refused stay as the player left them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // Whole multiples in full screen where the screen takes at least two: sharp text.
    bool fullscreenIntegerScale = true;
    bool mute = false;
    // Music and effects, each 0 to 100 % of the loudest the mix allows without clipping.
    int musicVolume = 100;
    int effectVolume = 100;
    // Player 2's walking keys, up, down, left and right, by SDL's key names ("Up", "W"): each
    // walks as well as its arrow, so the arrows themselves add nothing.
    std::array<std::string, 4> walkKeys{"Up", "Down", "Left", "Right"};
    // Player 1's keys for the herd in a two-player match, the same way round; empty for none.
    std::array<std::string, 4> herdKeys{"W", "S", "A", "D"};
    // Which of the pads plugged in, counted from 1 in the order the system saw them, are the
    // game's pads 1 and 2; 0 for none, so that a single pad can be player 2's.
    int pad1 = 1;
    int pad2 = 2;
    // The renderer the player wants ("software", "opengl", ...); empty chooses by itself.
    std::string renderer;
    // The language the player chose; nothing follows the locale.
    std::optional<Language> language;
    // The record board: its address, the name shown there, and the player's key, which the
    // game makes on the first submission; each empty while unset.
    std::string boardUrl;
    std::string boardName;
    std::string boardKey;

    bool operator==(const WindowSettings&) const = default;
};

// The window keeps these keys for itself; no walking key may be one of them.
bool KeyReservedByWindow(const std::string& sdlKeyName);
// What the window uses the key for ("the pause"), or nothing when it is free.
std::optional<std::string> WindowUseOfKey(const std::string& sdlKeyName);

// The most pads a player can choose from for pad 1 and pad 2.
inline constexpr int kMostPadsChosen = 4;

struct SettingsRead {
    WindowSettings settings;
    // One line for each value or line the game did not take, in the file's order:
    // "NAME:LINE: the line: what it should be; what is used instead".
    std::vector<std::string> problems;
};

// The settings in a file's text, `name` being the file's for the problems: every good value,
// and the default for each that is not.
SettingsRead ReadSettingsText(std::string_view text, std::string_view name);

// The settings in the file; a missing file gives the defaults with nothing to say. An
// unreadable one fails with a line saying why, and the game starts with the defaults.
Result<SettingsRead> LoadSettings(const std::string& path);

// The text of a new settings file.
std::string SettingsText(const WindowSettings& settings);

// `text` with each setting that differs between `before` and `after` set to `after`'s: on
// the line whose value counts, else on a new line at the end of its section (a new section
// at the end of the file when there is none), and gone when `after` leaves it unset. Every
// other line stays byte for byte, its line ending too.
std::string EditSettingsText(std::string_view text, const WindowSettings& before,
                             const WindowSettings& after);

// Keeps in the file what changed from `before` to `after`, with EditSettingsText on the file
// as it is now, so that what another game saved meanwhile stays; a missing file is made
// whole from `after`. Nothing is written when no byte would change. Before a rewrite, the
// file is copied to settings.ini.bak when there is no copy yet or when it holds something of
// the player's own (a comment, a name the game does not know, a refused value) that the
// copy lacks. The writes are atomic; the file's folder is made.
Result<> SaveSettings(const std::string& path, const WindowSettings& before,
                      const WindowSettings& after);

}  // namespace pekorin
