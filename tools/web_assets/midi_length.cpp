// Prints the playing length in milliseconds of each Standard MIDI File named, a line each,
// as the game reads it: the browser build cuts each rendered tune there, so that the tune the
// page plays ends where the game's clock says it does.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "music/media_player.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pekorin-midi-length FILE.mid...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        const int64_t ms = in.bad() ? -1 : pekorin::MidiLengthMs(bytes);
        if (ms < 0) {
            std::fprintf(stderr, "pekorin-midi-length: %s: not a readable MIDI file\n", argv[i]);
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(ms));
    }
    return 0;
}
