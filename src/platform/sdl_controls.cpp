/*
 * Finds the control under a point and turns a point on a track bar into a position.
 */
#include "platform/sdl_controls.h"

#include <cmath>

namespace pekorin {

bool ControlContains(const Control& c, int x, int y) {
    return x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
}

Control* ControlAt(const std::vector<Control*>& controls, int x, int y) {
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if ((*it)->visible && ControlContains(**it, x, y)) return *it;
    return nullptr;
}

int TrackBarPositionAt(const Control& bar, int x) {
    const int channel = bar.width - 2 * kTrackBarInset;
    // Also avoids dividing by zero. With width 126 the channel is 100 pixels; over 0 to 10, a
    // point 37 pixels in gives 3.7, rounded to 4.
    if (channel <= 0 || bar.max <= bar.min) return bar.min;
    const double steps =
        static_cast<double>(x - bar.left - kTrackBarInset) * (bar.max - bar.min) / channel;
    const int p = bar.min + static_cast<int>(std::lround(steps));
    return p < bar.min ? bar.min : (p > bar.max ? bar.max : p);
}

}  // namespace pekorin
