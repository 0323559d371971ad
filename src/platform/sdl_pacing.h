// When the window runs the next frame: one tick every 25 ms at most, only while the
// window has the input focus, and a late frame is never made up by running two.
#pragma once

#include <cstdint>

namespace pekorin {

inline constexpr uint64_t kFrameIntervalMs = 25;

struct FrameDecision {
    bool run = false;
    uint64_t nextDue = 0;  // the earliest time of the frame after
};

// now and due in milliseconds; due is the nextDue of the previous decision (0 at start).
constexpr FrameDecision DecideFrame(uint64_t now, uint64_t due, bool focused) {
    if (!focused || now < due) return {false, due};
    // Counting from now rather than from due drops whatever lateness piled up.
    return {true, now + kFrameIntervalMs};
}

}  // namespace pekorin
