// The game without a window, driven by a script: for tests, benchmarks and replays.
#pragma once

#include <string>

#include "os/result.h"
#include "runner/options.h"

namespace pekorin {

class TForm1;
struct Control;

// What only a game with fonts and pictures does headless: measure the captions of the labels
// that size themselves, and paint screenshots. Without it the trace has the widths the
// controls were given and no screenshot can be taken.
class HeadlessPictures {
  public:
    virtual ~HeadlessPictures() = default;
    virtual int Width(const Control& control) = 0;
    // Before anything is read; fails when screenshots cannot be painted.
    virtual Result<> Start(bool screenshots) = 0;
    // Reads the pictures of the data folder; throws when it cannot.
    virtual void Load(const std::string& dataDir, Language language) = 0;
    // After Load, when screenshots are wanted.
    virtual void MakePainter() = 0;
    // Paints the frame just run into a PNG file.
    virtual Result<> Take(TForm1& form, const std::string& file) = 0;
};

// Runs start-up, the frames the script names and shut-down; returns the exit status.
// pictures may be null.
int RunHeadless(const Options& options, const std::string& appDir, const std::string& rankFile,
                HeadlessPictures* pictures);

}  // namespace pekorin
