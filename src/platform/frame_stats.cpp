/*
 * Turns a stream of frame starts into a histogram of intervals, and from that a rate, percentiles
 * and a CPU cost. A start is measured against the one before it; the first start after a stop adds
 * its gap to the stopped totals instead of the histogram. The summary is worked out from these
 * running totals on demand, so asking for it changes nothing.
 */
#include "platform/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace pekorin {

namespace {

double ClockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The nearest-rank percentile of the counted intervals, as the middle of its bin.
double Percentile(const std::vector<uint32_t>& bins, size_t count, double p) {
    // The 99th percentile of 150 intervals has rank ceil(148.5) = 149. The count must be at least
    // 1, or the clamp's bounds would cross; Summary() returns early for that reason.
    const auto rank = std::clamp<size_t>(
        static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(count))), 1, count);
    size_t seen = 0;
    for (size_t i = 0; i < bins.size(); ++i) {
        seen += bins[i];
        if (seen >= rank) return (static_cast<double>(i) + 0.5) * FrameStats::kBinMs;
    }
    return FrameStats::kLongestBinned;
}

}  // namespace

void FrameStats::FrameStarted(double wallMs, double cpuMs) {
    ++frames_;
    if (!started_) {
        started_ = true;
        firstWall_ = wallMs;
        firstCpu_ = cpuMs;
    } else if (stopped_) {
        stopped_ = false;
        stoppedWall_ += wallMs - lastWall_;
        stoppedCpu_ += cpuMs - lastCpu_;
    } else {
        const double interval = std::max(0.0, wallMs - lastWall_);
        // An interval of 25.04 ms falls in bin 250, which Percentile reports as 25.05. The last
        // bin, 5000, also takes everything longer than 500 ms, so only maxMs_ tells how long those
        // were.
        const auto bin = static_cast<size_t>(interval / kBinMs);
        ++bins_[std::min(bin, bins_.size() - 1)];
        ++intervals_;
        maxMs_ = std::max(maxMs_, interval);
    }
    lastWall_ = wallMs;
    lastCpu_ = cpuMs;
}

void FrameStats::FrameStarted() {
    FrameStarted(ClockMs(CLOCK_MONOTONIC), ClockMs(CLOCK_PROCESS_CPUTIME_ID));
}

FrameStatsSummary FrameStats::Summary() const {
    FrameStatsSummary s;
    s.frames = frames_;
    if (intervals_ == 0) return s;
    // Intervals are divided, not frames: 41 starts 25 ms apart make 40 intervals in 1.0 s, so 40
    // fps.
    s.seconds = (lastWall_ - firstWall_ - stoppedWall_) / 1000.0;
    if (s.seconds > 0) s.fps = static_cast<double>(intervals_) / s.seconds;
    s.p50Ms = Percentile(bins_, intervals_, 50);
    s.p99Ms = Percentile(bins_, intervals_, 99);
    s.maxMs = maxMs_;
    s.cpuMsPerFrame = (lastCpu_ - firstCpu_ - stoppedCpu_) / static_cast<double>(intervals_);
    return s;
}

std::string Describe(const FrameStatsSummary& s) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%zu frames in %.1f s: %.1f fps, frame interval p50 %.1f ms, p99 %.1f ms, max "
                  "%.1f ms, CPU %.2f ms per frame",
                  s.frames, s.seconds, s.fps, s.p50Ms, s.p99Ms, s.maxMs, s.cpuMsPerFrame);
    return line;
}

}  // namespace pekorin
