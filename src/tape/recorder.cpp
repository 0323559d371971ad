/*
 * Stamps input events with the frame about to run and packs them onto a tape, and on request hands
 * out a copy of it ended by a close event. Note and FrameDone share one frame counter: events
 * noted between two FrameDone calls belong to the same frame. Once outgrownAt_ is set, noting
 * stops for good, and it fixes the frame where the copy ends.
 */
#include "tape/recorder.h"

#include <utility>

namespace pekorin {

void SessionRecorder::Note(ScriptEvent event) {
    if (outgrownAt_) return;
    // Counted before it is stored: the 257th event of a frame is dropped and marks that frame as
    // the one the session outgrew.
    if (++eventsThisFrame_ > kMostEventsPerFrame) {
        outgrownAt_ = nextFrame_;
        return;
    }
    event.frame = nextFrame_;
    events_.Append(event);
}

void SessionRecorder::FrameDone() {
    ++nextFrame_;
    eventsThisFrame_ = 0;
    // A replay's close comes before frame kMostReplayFrames at the latest.
    if (!outgrownAt_ && nextFrame_ > kMostReplayFrames) outgrownAt_ = kMostReplayFrames;
}

// The close goes on the copy alone, so recording can go on after the call.
EventTape SessionRecorder::SoFar() const {
    ScriptEvent close;
    close.command = ScriptCommand::Close;
    close.frame = outgrownAt_ ? outgrownAt_ : nextFrame_;
    EventTape events;
    if (!outgrownAt_) {
        events = events_;
    } else {
        // Only what came before the frame the session outgrew a replay at: the events of
        // that frame are not all there.
        for (EventTape::Reader r = events_.Read(); !r.AtEnd() && r.NextFrame() < close.frame;)
            events.Append(r.Next());
    }
    events.Append(close);
    return events;
}

// The pad's info is read for a Pad event alone; the frame is left for SessionRecorder::Note to
// stamp.
ScriptEvent ScriptEventOf(const InputEvent& taken) {
    using K = InputEvent::Kind;
    ScriptEvent e;
    e.key = taken.key;
    e.down = taken.down;
    e.x = taken.x;
    e.y = taken.y;
    e.button = taken.button;
    e.target = taken.target;
    e.position = taken.position;
    e.pad = taken.pad;
    switch (taken.kind) {
        case K::Key:
            e.command = ScriptCommand::Key;
            break;
        case K::Cursor:
            e.command = ScriptCommand::Cursor;
            break;
        case K::Pad:
            e.command = ScriptCommand::Pad;
            e.padX = taken.info.wXpos;
            e.padY = taken.info.wYpos;
            e.padButtons = taken.info.wButtons;
            break;
        case K::PadOff:
            e.command = ScriptCommand::PadOff;
            break;
        case K::Press:
            e.command = ScriptCommand::Press;
            break;
        case K::Click:
            e.command = ScriptCommand::Click;
            break;
        case K::Shortcut:
            e.command = ScriptCommand::Shortcut;
            break;
        case K::Track:
            e.command = ScriptCommand::Track;
            break;
    }
    return e;
}

}  // namespace pekorin
