/*
 * Turns live input into script events by passing each query to the real machine and noting only
 * what differs from the last known reading. The game gets the machine's reading unchanged. Input
 * that the game does not ask for leaves no event.
 */
#include "platform/recorder.h"

#include <utility>

namespace pekorin {

// Overwrites whatever frame the caller set.
void SessionRecorder::Note(ScriptEvent event) {
    event.frame = nextFrame_;
    events_.push_back(std::move(event));
}

// Adds the closing event to a copy, so recording can go on afterwards.
std::vector<ScriptEvent> SessionRecorder::SoFar() const {
    std::vector<ScriptEvent> events = events_;
    ScriptEvent close;
    close.frame = nextFrame_;
    close.command = ScriptCommand::Close;
    events.push_back(close);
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
    // Only pads 1 and 2 have a slot in pads_; others pass through unrecorded.
    if (pad < 1 || pad > 2) return connected;
    PadReading& known = pads_[static_cast<size_t>(pad - 1)];
    // Two disconnected readings count as equal, whatever out holds.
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
