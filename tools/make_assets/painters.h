// Every picture painter; main.cpp matches them to the catalogue table.
#pragma once

#include "canvas.h"

namespace art {

// Critter frames, DXImageList5 0..11.
Image critter(int index);
// The application icon, size × size, on white: the critter's face up to 48 pixels, the
// whole critter above. Always a whole-number blow-up of pixel art, never resampled.
Image critterIcon(int size);
// The octopus friend; frame 0 or 1.
Image tama(int frame);
// A bonfire frame of the given size on the key colour.
Image bonfire(int frame, int width, int height, Rgb key);
Image net(int width, int height);

Image brickWall(int width, int height);
Image sandyGround(int width, int height, Rgb key);
Image grassField(int width, int height);

// The pictures with words on them, in Japanese or in English.
Image menuBanner(int index, bool english);
Image menuComment(int index, bool english);
Image clearTitle(int width, int height, Rgb key, bool english);
Image gameOverTitle(int width, int height, Rgb key, bool english);
Image highScorePicture(int width, int height, bool english);

}  // namespace art
