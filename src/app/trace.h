// The trace: after every frame, one JSON object on its own line with the whole game state,
// the controls, and the sounds, music commands and pictures of that frame.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace pekorin {

class TForm1;

class TraceWriter {
  public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}

    // Writes the line for a frame (frame = frames run so far) and clears the form's frame
    // log, so that the next line holds only what happens after this one.
    void WriteFrame(TForm1& form, int64_t frame);

  private:
    std::ostream& out_;
    std::string line_;
};

// The JSON object of one trace line, without the line end.
std::string TraceLine(TForm1& form, int64_t frame);

}  // namespace pekorin
