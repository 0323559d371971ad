// What the window and the headless runner do the same way: choosing the seed, opening the
// trace, and running a frame followed by its trace line.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "app/options.h"
#include "app/trace.h"

namespace pekorin {

class TForm1;

// --seed when given, else one drawn from the clock.
uint32_t SessionSeed(const Options& options);

// The trace the command line asks for: none, standard output ("-") or a file.
class TraceOutput {
  public:
    explicit TraceOutput(ControlWidth width) : width_(std::move(width)) {}
    // False with a message in `error` when the file cannot be written.
    bool Open(const std::optional<std::string>& where, std::string& error);
    // Null when no trace was asked for.
    TraceWriter* Writer() { return writer_.get(); }
    std::ostream* Stream() { return out_; }
    // Pushes out what is written so far; false if writing failed at any point.
    bool Flush();

  private:
    ControlWidth width_;
    std::ofstream file_;
    std::ostream* out_ = nullptr;
    std::unique_ptr<TraceWriter> writer_;
};

// The frames of one session, counted from 1.
class FrameClock {
  public:
    FrameClock(TForm1& form, TraceWriter* trace) : form_(form), trace_(trace) {}

    // One tick of the timer: the frame, then `afterFrame` (with the frame's number, while
    // the frame's draw list still stands), then the frame's trace line; without a trace
    // the frame's log is dropped.
    void RunFrame(const std::function<void(int64_t)>& afterFrame = {});
    int64_t FramesRun() const { return framesRun_; }

  private:
    TForm1& form_;
    TraceWriter* trace_;
    int64_t framesRun_ = 0;
};

}  // namespace pekorin
