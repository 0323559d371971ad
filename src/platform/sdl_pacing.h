// When the window runs the next frame: one tick every 25 ms at most, only while the
// window has the input focus, and a late frame is never made up by running two.
#pragma once

#include <cstdint>

#include "machine/platform.h"

namespace pekorin {

struct FrameDecision {
    bool run = false;
    uint64_t nextDue = 0;  // the earliest time of the frame after
};

// When the frame after one that runs at `now` is due. A frame a little late (the loop
// wakes a millisecond or so after the due time) keeps the beat, or every frame would be
// that much longer and 40 frames a second would be 38. A frame later than half an interval
// starts a new beat from now: whatever lateness piled up is dropped, never made up by
// frames closer together than half an interval.
constexpr uint64_t NextDue(uint64_t now, uint64_t due, uint64_t interval) {
    if (due != 0 && now >= due && now - due < interval / 2) return due + interval;
    return now + interval;
}

// now and due in milliseconds; due is the nextDue of the previous decision (0 at start).
constexpr FrameDecision DecideFrame(uint64_t now, uint64_t due, bool focused) {
    if (!focused || now < due) return {false, due};
    return {true, NextDue(now, due, kTickMs)};
}

}  // namespace pekorin
