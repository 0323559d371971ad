// The settings page as the window shows it: rows of an item and its value, one of them
// chosen, over the whole client area like the how-to-play page. What the rows say is the
// window's business; here is only where they go and how they look, so that a click can be
// told which row and which arrow it fell on.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace pekorin {

struct SettingsRow {
    std::string label;
    std::string value;        // empty for an item that is an action
    bool adjustable = false;  // shows arrows either side of the value

    bool operator==(const SettingsRow&) const = default;
};

struct SettingsView {
    std::string title;
    std::vector<std::string> hints;  // under the title
    std::vector<SettingsRow> rows;
    int selected = 0;
    bool waitingForKey = false;  // the chosen row's value is a prompt for a key
    std::string message;         // why the last change was refused; empty for none
    std::string footer;          // what the page shows but does not change: the record board

    bool operator==(const SettingsView&) const = default;
};

// Where row `row` lies in the client area, and its two arrows.
SDL_Rect SettingsRowBox(int row);
SDL_Rect SettingsLessBox(int row);
SDL_Rect SettingsMoreBox(int row);
// The row under a client-area point, or -1.
int SettingsRowAt(int x, int y, int rowCount);

// Draws the page over the whole of `canvas`, an XRGB surface of the client area's size.
void PaintSettingsPage(SDL_Surface* canvas, const SettingsView& view);

}  // namespace pekorin
