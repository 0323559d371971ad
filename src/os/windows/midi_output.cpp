#include "os/midi_output.h"

#include <windows.h>
// after windows.h, whose types it uses
#include <mmsystem.h>

namespace pekorin {

bool SystemMidiOutputOpens() {
    HMIDIOUT out = nullptr;
    if (midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    midiOutClose(out);
    return true;
}

}  // namespace pekorin
