// Recording a session for its replay: every input the game takes, stamped with the frame
// it comes before, kept in memory as script events.
#pragma once

#include <cstdint>

#include "machine/frame_input.h"
#include "tape/event_tape.h"
#include "tape/replay_file.h"
#include "tape/script.h"

namespace pekorin {

class SessionRecorder {
  public:
    // Notes an event before the next frame.
    void Note(ScriptEvent event);
    void FrameDone();
    int64_t NextFrame() const { return nextFrame_; }
    // The events so far, then a close before the next frame: the session up to now. A
    // session that outgrew a replay (longer than a day, or more events before one frame
    // than a replay holds) is kept up to the frame it outgrew it before.
    EventTape SoFar() const;
    // The frame before which the session outgrew a replay; 0 while it fits.
    int64_t OutgrownAt() const { return outgrownAt_; }

  private:
    EventTape events_;
    int64_t nextFrame_ = 1;
    int eventsThisFrame_ = 0;
    int64_t outgrownAt_ = 0;
};

// An event the game took, as a replay's script writes it.
ScriptEvent ScriptEventOf(const InputEvent& taken);

}  // namespace pekorin
