// The events of a tape in order, for comparing what was kept with what was fed.
#pragma once

#include <vector>

#include "tape/event_tape.h"

namespace pekorin::testing {

inline std::vector<ScriptEvent> EventsOf(const EventTape& tape) {
    std::vector<ScriptEvent> events;
    for (EventTape::Reader r = tape.Read(); !r.AtEnd();) events.push_back(r.Next());
    return events;
}

}  // namespace pekorin::testing
