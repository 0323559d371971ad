// The trace: after every frame, one JSON object on its own line with the whole game state,
// the controls, and the sounds, music commands and pictures of that frame.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace pekorin {

class TForm1;
struct Control;

// How wide a control shows. With fonts, a label that sizes itself to its caption is measured
// in its font; GivenWidth, for a game without fonts, takes the width the control was given.
using ControlWidth = std::function<int(const Control&)>;
int GivenWidth(const Control& control);

class TraceWriter {
  public:
    // stateHash: each line ends with the hash of the whole game after the frame.
    TraceWriter(std::ostream& out, ControlWidth width, bool stateHash = false)
        : out_(out), width_(std::move(width)), stateHash_(stateHash) {}

    // Writes the line for a frame (frame = frames run so far) and clears the form's frame
    // log, so that the next line holds only what happens after this one.
    void WriteFrame(TForm1& form, int64_t frame);

  private:
    std::ostream& out_;
    ControlWidth width_;
    bool stateHash_;
    std::string line_;
};

// The JSON object of one trace line, without the line end.
std::string TraceLine(TForm1& form, int64_t frame, const ControlWidth& width,
                      bool stateHash = false);

}  // namespace pekorin
