// Not built yet: its owner replaces this file.
#include "present/media_player.h"

#include "app/form.h"

namespace pekorin {

void MediaPlayer::Open() {}
void MediaPlayer::Play() {}
int64_t MediaPlayer::Position() {
    return 0;
}
void MediaPlayer::Rewind() {}
int64_t MidiLengthMs(const std::vector<uint8_t>&) {
    return -1;
}

}  // namespace pekorin
