// Where the parts of a control lie in the client area. The renderer draws by these
// numbers and the window layer hit-tests by them, so a click lands where the eye sees.
#pragma once

#include <vector>

#include "game/controls.h"

namespace pekorin {

// The track bar's groove runs between these insets from its left and right edges.
inline constexpr int kTrackInset = 12;
inline constexpr int kTrackGrooveTop = 8;  // from the bar's top
inline constexpr int kTrackGrooveHeight = 4;
inline constexpr int kTrackThumbWidth = 10;
inline constexpr int kTrackThumbTop = 2;
inline constexpr int kTrackThumbHeight = 18;
inline constexpr int kTrackTickTop = 22;
inline constexpr int kTrackTickHeight = 4;

// True when the client-area point lies inside the control's rectangle.
bool Contains(const Control& control, int x, int y);
// The client x of the thumb's centre (and of the tick) for a value of a track bar.
int TrackBarValueX(const Control& control, int value);
// The value whose tick is nearest to clientX, within the bar's range.
int TrackBarValueAt(const Control& control, int clientX);
// The visible control on top at client point (x, y), or nullptr. Later controls of the
// list lie above earlier ones, so the track bars and their captions cover the surface.
Control* ControlAt(const std::vector<Control*>& controls, int x, int y);

}  // namespace pekorin
