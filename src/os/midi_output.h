// Whether the system's own MIDI synthesizer answers: on Windows the tunes play through it
// (elsewhere the game has a synthesizer of its own, and nothing defines this).
#pragma once

namespace pekorin {

// True when the system's default MIDI output opens. Asked once before any tune: where there
// is none, a MIDI stream that fails to open can leave the system's MIDI library broken for
// the next one (Wine's does), so the tunes are not tried at all.
bool SystemMidiOutputOpens();

}  // namespace pekorin
