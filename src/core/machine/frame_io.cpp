
/*
 * Builds input events, reads held pads, and joins or empties frame outputs. Each factory starts
 * from a default event and sets only what its kind uses, so unused fields cannot make two like
 * events compare unequal. Step clears a kept output before taking events; Append puts a later
 * output behind an earlier one.
 */
#include <utility>

#include "machine/frame_input.h"
#include "machine/frame_output.h"

namespace pekorin {

namespace {

bool ValidPad(int pad) {
    return pad == 1 || pad == 2;
}

template <typename T>
void AppendAll(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

bool HeldInput::ReadPad(int pad, TJoyInfo& out) const {
    // The number is checked before it serves as an index: pad 2 reads pads[1]. On false, out stays
    // untouched, so ReadOnePad fills in a centred reading itself.
    if (!ValidPad(pad) || !pads[pad - 1].connected) return false;
    out = pads[pad - 1].info;
    return true;
}

InputEvent InputEvent::KeyChange(Key key, bool down) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = key;
    e.down = down;
    return e;
}

InputEvent InputEvent::CursorAt(TPoint p) {
    InputEvent e;
    e.kind = Kind::Cursor;
    e.x = p.x;
    e.y = p.y;
    return e;
}

InputEvent InputEvent::PadReads(int pad, const TJoyInfo& info) {
    InputEvent e;
    e.kind = Kind::Pad;
    e.pad = pad;
    e.info = info;
    return e;
}

InputEvent InputEvent::PadGone(int pad) {
    InputEvent e;
    e.kind = Kind::PadOff;
    e.pad = pad;
    return e;
}

InputEvent InputEvent::SurfacePress(int button, int x, int y) {
    InputEvent e;
    e.kind = Kind::Press;
    e.button = button;
    e.x = x;
    e.y = y;
    return e;
}

InputEvent InputEvent::ClickOn(std::string target) {
    InputEvent e;
    e.kind = Kind::Click;
    e.target = std::move(target);
    return e;
}

InputEvent InputEvent::CtrlZ() {
    InputEvent e;
    e.kind = Kind::Shortcut;
    return e;
}

InputEvent InputEvent::TrackTo(std::string target, int position) {
    InputEvent e;
    e.kind = Kind::Track;
    e.target = std::move(target);
    e.position = position;
    return e;
}

// The argument must be another object, because a vector cannot insert its own range. A new field
// needs a line here and in Clear.
void FrameOutput::Append(const FrameOutput& later) {
    AppendAll(sounds, later.sounds);
    AppendAll(music, later.music);
    AppendAll(tunes, later.tunes);
    AppendAll(pictures, later.pictures);
    AppendAll(entered, later.entered);
    AppendAll(scored, later.scored);
    AppendAll(messages, later.messages);
    AppendAll(reports, later.reports);
    AppendAll(taken, later.taken);
    // Once set, a flag survives later outputs that lack it.
    scoresChanged = scoresChanged || later.scoresChanged;
    frameRan = frameRan || later.frameRan;
}

void FrameOutput::Clear() {
    // clear() keeps each vector's capacity, which lets a reused output avoid fresh allocations.
    sounds.clear();
    music.clear();
    tunes.clear();
    pictures.clear();
    entered.clear();
    scored.clear();
    messages.clear();
    reports.clear();
    taken.clear();
    scoresChanged = false;
    frameRan = false;
}

}  // namespace pekorin
