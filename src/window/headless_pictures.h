// The headless runner's fonts and pictures: SDL_ttf measures the captions, the field
// painter and the window drawing make the screenshots.
#pragma once

#include <memory>

#include "runner/headless_app.h"

namespace pekorin {

std::unique_ptr<HeadlessPictures> MakeSdlPictures();

}  // namespace pekorin
