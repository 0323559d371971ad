#include "window/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "machine/frame_input.h"

namespace pekorin {

namespace {

// With no frame due (paused, unfocused, a menu open without frames), how often the window's
// events are still looked at: short enough that a key or the focus coming back is answered
// at once, long enough that waiting costs nothing.
constexpr uint64_t kIdleTurnMs = 5;

}  // namespace

void RunFrameLoop(SteppedApp& app) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto now = [&] {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    };
    while (app.Step(now())) {
        const uint64_t at = now();
        const uint64_t due = app.NextDue();
        // A due time already past runs at the next turn without a sleep; one far off still
        // wakes for the events.
        const uint64_t wake = due != 0 ? std::min(due, at + kIdleTurnMs) : at + kIdleTurnMs;
        if (wake > at) std::this_thread::sleep_until(start + std::chrono::milliseconds(wake));
    }
}

bool RunAnimationFrame(SteppedApp& app, uint64_t now) {
    for (int turn = 0; turn < kMostFramesPerTurn; ++turn) {
        const uint64_t due = app.NextDue();
        const bool catchUp = due != 0 && due <= now && now - due <= kLongestCatchUpMs;
        if (!app.Step(catchUp ? due : now)) return false;
        const uint64_t next = app.NextDue();
        if (next == 0 || next > now) break;
    }
    return true;
}

int TimerWait(double setAt, uint64_t due) {
    const double left = static_cast<double>(due) - setAt;
    if (left <= 0) return 0;
    return static_cast<int>(std::min(std::ceil(left), static_cast<double>(kTickMs)));
}

}  // namespace pekorin
