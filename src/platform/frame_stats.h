// How smoothly the window keeps the game's clock: the intervals between frames and the CPU
// time they cost, measured inside the program (--stats).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pekorin {

struct FrameStatsSummary {
    size_t frames = 0;
    double seconds = 0;  // from the first frame's start to the last one's
    double fps = 0;
    double p50Ms = 0;  // frame intervals
    double p99Ms = 0;
    double maxMs = 0;
    double cpuMsPerFrame = 0;  // the whole process, every thread
};

class FrameStats {
  public:
    // A frame starts at wallMs on a steady clock, with cpuMs of process CPU time spent.
    void FrameStarted(double wallMs, double cpuMs);
    // The same, read from the clocks now.
    void FrameStarted();
    // The frames stopped (a pause): the time until the next one starts is no interval of
    // theirs and counts for neither the rate nor the CPU time.
    void Stopped() { stopped_ = started_; }
    FrameStatsSummary Summary() const;

    // Intervals are counted in bins of this width, up to kLongestBinned; memory stays the
    // same however long the game runs.
    static constexpr double kBinMs = 0.1;
    static constexpr double kLongestBinned = 500;

  private:
    bool started_ = false;
    bool stopped_ = false;
    size_t frames_ = 0;
    double stoppedWall_ = 0;  // the time the frames stood still, in all
    double stoppedCpu_ = 0;
    std::vector<uint32_t> bins_ =
        std::vector<uint32_t>(static_cast<size_t>(kLongestBinned / kBinMs) + 1);
    size_t intervals_ = 0;
    double maxMs_ = 0;
    double firstWall_ = 0;
    double lastWall_ = 0;
    double firstCpu_ = 0;
    double lastCpu_ = 0;
};

// "1640 frames in 41.0 s: 40.0 fps, frame interval p50 25.0 ms, p99 26.0 ms, max 31.0 ms,
// CPU 3.10 ms per frame"
std::string Describe(const FrameStatsSummary& s);

}  // namespace pekorin
