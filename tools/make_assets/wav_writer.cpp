/*
 * Writes the chunk headers and then the samples, low byte first, into one byte vector.
 */
#include "wav_writer.h"

#include "little_endian.h"

namespace art {
namespace {

// The array type accepts only four-character literals; their closing zero is not written.
void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> encodeWav(int sampleRate, const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = uint32_t(samples.size()) * 2;
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // Counts everything after this field: 100 samples give 4 + 24 + 208 = 236.
    put32(out, 4 + (8 + 16) + (8 + dataBytes + (dataBytes & 1)));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, uint32_t(sampleRate));
    put32(out, uint32_t(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : samples) put16(out, uint16_t(s));
    return out;
}

}  // namespace art
