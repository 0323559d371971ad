// What the frame's drawing step puts on the 649 × 441 play field, in order: the game
// decides it, the presentation layer paints it, and the trace names it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_table.h"

namespace pekorin {

struct DrawCommand {
    const PictureEntry* picture = nullptr;
    int x = 0;  // top-left corner, or where the pivot goes on a turned picture
    int y = 0;
    // A turned picture is scaled to width × height and turned clockwise by angle/256 of a
    // turn about (cx × width, cy × height).
    bool turned = false;
    int width = 0;
    int height = 0;
    double cx = 0.5;
    double cy = 0.5;
    int angle = 0;
};

using DrawList = std::vector<DrawCommand>;

// Puts a picture of a list, found by name, at (x, y) on the draw list.
void DrawNamed(DrawList& pictures, std::string_view list, std::string_view name, int x, int y);

// How the trace names a drawn picture: its own name, or "LIST[INDEX]" for an unnamed one.
inline std::string DrawnName(const DrawCommand& c) {
    if (!c.picture->name.empty()) return std::string(c.picture->name);
    return std::string(c.picture->list) + "[" + std::to_string(c.picture->index) + "]";
}

}  // namespace pekorin
