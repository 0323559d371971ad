/*
 * Turns track bar values into client x positions and back, and finds which control lies under a
 * point. Both conversions share the inset and GrooveLength, so they must change together.
 */
#include "present/control_geometry.h"

#include <cmath>

namespace pekorin {

namespace {

int GrooveLength(const Control& c) {
    return c.width - 2 * kTrackInset;
}

}  // namespace

bool Contains(const Control& c, int x, int y) {
    return x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
}

int TrackBarValueX(const Control& c, int value) {
    const int span = c.max - c.min;
    const int start = c.left + kTrackInset;
    if (span <= 0) return start;
    // With a width of 124 the groove is 100 long, so value 3 in a range of 0 to 10 lands 30 past
    // its start.
    return start + static_cast<int>(
                       std::lround(static_cast<double>(value - c.min) * GrooveLength(c) / span));
}

int TrackBarValueAt(const Control& c, int clientX) {
    const int span = c.max - c.min;
    if (span <= 0 || GrooveLength(c) <= 0) return c.min;
    const double along = static_cast<double>(clientX - c.left - kTrackInset) / GrooveLength(c);
    const int value = c.min + static_cast<int>(std::lround(along * span));
    // Points beyond either end of the groove give the nearest limit.
    return value < c.min ? c.min : (value > c.max ? c.max : value);
}

Control* ControlAt(const std::vector<Control*>& controls, int x, int y) {
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if ((*it)->visible && Contains(**it, x, y)) return *it;
    return nullptr;
}

}  // namespace pekorin
