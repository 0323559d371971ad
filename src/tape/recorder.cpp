#include "tape/recorder.h"

#include <utility>

namespace pekorin {

void SessionRecorder::Note(ScriptEvent event) {
    if (outgrownAt_) return;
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

bool RecordingPlatform::KeyDown(Key key) {
    const bool down = machine_.KeyDown(key);
    bool& known = keys_[static_cast<size_t>(key)];
    if (down != known) {
        ScriptEvent e;
        e.command = ScriptCommand::Key;
        e.key = key;
        e.down = down;
        recorder_.Note(e);
        known = down;
    }
    return down;
}

TPoint RecordingPlatform::Cursor() {
    const TPoint p = machine_.Cursor();
    if (p.x != cursor_.x || p.y != cursor_.y) {
        ScriptEvent e;
        e.command = ScriptCommand::Cursor;
        e.x = p.x;
        e.y = p.y;
        recorder_.Note(e);
        cursor_ = p;
    }
    return p;
}

bool RecordingPlatform::ReadPad(int pad, TJoyInfo& out) {
    const bool connected = machine_.ReadPad(pad, out);
    if (pad < 1 || pad > 2) return connected;
    PadReading& known = pads_[static_cast<size_t>(pad - 1)];
    const bool same =
        connected == known.connected &&
        (!connected || (out.wXpos == known.info.wXpos && out.wYpos == known.info.wYpos &&
                        out.wButtons == known.info.wButtons));
    if (!same) {
        ScriptEvent e;
        e.command = connected ? ScriptCommand::Pad : ScriptCommand::PadOff;
        e.pad = pad;
        if (connected) {
            e.padX = out.wXpos;
            e.padY = out.wYpos;
            e.padButtons = out.wButtons;
        }
        recorder_.Note(e);
        known = {connected, connected ? out : TJoyInfo{}};
    }
    return connected;
}

}  // namespace pekorin
