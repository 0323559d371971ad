// Where the mouse is among the window's controls: which control takes a press at a point,
// and which track-bar position a point on the bar stands for.
#pragma once

#include <vector>

#include "app/controls.h"

namespace pekorin {

// Left and right margin of a track bar's channel: the thumb's centre sits there at the
// minimum and the maximum.
inline constexpr int kTrackBarInset = 13;

bool ControlContains(const Control& control, int x, int y);

// The visible control on top at client point (x, y), or nullptr. Later controls of the
// list lie above earlier ones, so the track bars and their captions cover the surface.
Control* ControlAt(const std::vector<Control*>& controls, int x, int y);

// The position of the track bar nearest to client x, clamped to its range.
int TrackBarPositionAt(const Control& bar, int x);

}  // namespace pekorin
