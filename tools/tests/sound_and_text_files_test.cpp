// The sound effects and the two text files the game reads at start-up.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "asset_io.h"
#include "catalogue/catalogue_table.h"

namespace pekorin {
// Names the item in failure messages instead of dumping its bytes.
void PrintTo(const SoundEntry& e, std::ostream* os) {
    *os << e.list << "/" << e.index << " " << e.name;
}
}  // namespace pekorin

namespace {

using asset_test::le16;
using asset_test::le32;
using asset_test::tag;
using pekorin::SoundEntry;

std::string nameOf(const testing::TestParamInfo<SoundEntry>& info) {
    return std::string(info.param.list) + "_" + std::to_string(info.param.index);
}

class SoundFile : public testing::TestWithParam<SoundEntry> {
  protected:
    // Reads the file anew on each call, so the tests keep the result in a local.
    std::vector<uint8_t> bytes() const {
        const SoundEntry& e = GetParam();
        return asset_test::readBytes(asset_test::assetRoot() / pekorin::kSoundDir /
                                     std::string(e.list) / (std::to_string(e.index) + ".wav"));
    }
};

TEST_P(SoundFile, IsMono16BitPcmWithOnlyFormatAndData) {
    const SoundEntry& e = GetParam();
    const std::vector<uint8_t> b = bytes();
    // The smallest layout accepted here: 12 bytes of RIFF header, 8 + 16 for the format chunk and
    // 8 for the data chunk's header.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(tag(b, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes together.
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(tag(b, 8), "WAVE");

    std::vector<std::string> chunks;
    size_t at = 12;
    // Steps from chunk header to chunk header. Fewer than 8 bytes left cannot hold a header, so
    // such a remainder ends the loop and shows up in the check of the end position.
    while (at + 8 <= b.size()) {
        const std::string id = tag(b, at);
        const uint32_t size = le32(b, at + 4);
        chunks.push_back(id);
        if (id == "fmt ") {
            EXPECT_EQ(size, 16u);
            EXPECT_EQ(le16(b, at + 8), 1u) << "PCM";
            EXPECT_EQ(le16(b, at + 10), 1u) << "mono";
            EXPECT_EQ(int(le32(b, at + 12)), e.sampleRate);
            // Bytes a second: one channel of 2-byte samples, so 22050 Hz would need 44100.
            EXPECT_EQ(le32(b, at + 16), uint32_t(e.sampleRate) * 2);
            EXPECT_EQ(le16(b, at + 20), 2u);
            EXPECT_EQ(le16(b, at + 22), 16u);
        } else if (id == "data") {
            EXPECT_EQ(size, uint32_t(e.samples) * 2);
        }
        // RIFF pads chunks of odd size with one byte that the size does not count: a size of 5
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    EXPECT_EQ(at, b.size()) << "no trailing bytes";
    EXPECT_EQ(chunks, (std::vector<std::string>{"fmt ", "data"}));
}

TEST_P(SoundFile, IsAudibleAndStartsAndEndsQuietly) {
    const std::vector<uint8_t> b = bytes();
    // Room for at least two samples after the 44 header bytes, so front() and back() below have
    // something to return.
    ASSERT_GE(b.size(), 48u);
    std::vector<int> samples;
    // Starts at 44 because the format test holds the file to exactly that layout. The cast
    // restores the sign: 0xFFFF becomes -1, not 65535.
    for (size_t at = 44; at + 1 < b.size(); at += 2) samples.push_back(int16_t(le16(b, at)));
    int peak = 0;
    for (int s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 8000);
    // A jump from or to silence is heard as a click.
    EXPECT_LT(std::abs(samples.front()), 300);
    EXPECT_LT(std::abs(samples.back()), 300);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SoundFile, testing::ValuesIn(pekorin::kSounds), nameOf);

// The file's lines decoded to UTF-8; fails the test if a line lacks its CR LF.
std::vector<std::string> cp932Lines(const std::string& file) {
    const std::vector<uint8_t> raw = asset_test::readBytes(asset_test::assetRoot() / file);
    std::string text;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in(raw.begin(), raw.end());
    // No CP932 byte grows to more than 3 bytes of UTF-8, the worst case being half-width katakana,
    // so the output cannot run out of room.
    std::string out(in.size() * 3 + 16, '\0');
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    // iconv advances the pointers and counts down what is left, so the output size minus dstLeft
    // is the length written.
    const size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    EXPECT_NE(result, size_t(-1)) << file << " is not valid CP932";
    out.resize(out.size() - dstLeft);

    std::vector<std::string> lines;
    size_t start = 0;
    while (start < out.size()) {
        const size_t lf = out.find('\n', start);
        if (lf == std::string::npos) {
            ADD_FAILURE() << file << ": last line has no line end";
            break;
        }
        // Testing lf > start first keeps the look-back inside this line when it is empty.
        EXPECT_TRUE(lf > start && out[lf - 1] == '\r')
            << file << ": bare LF in line " << lines.size() + 1;
        std::string line = out.substr(start, lf - start);
        // Only the CR of the line end is removed, so any other one is caught by the next check.
        // "A\r\nB\r\n" gives two lines, with no empty third.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_EQ(line.find('\r'), std::string::npos) << file << ": stray CR";
        lines.push_back(line);
        start = lf + 1;
    }
    return lines;
}

// The whole line must be used up by the number. "12x" is reported as a failure but still returns
// 12, so the caller carries on.
long number(const std::string& line) {
    char* end = nullptr;
    const long v = std::strtol(line.c_str(), &end, 10);
    EXPECT_TRUE(!line.empty() && *end == '\0') << "not a number: " << line;
    return v;
}

// Compares neighbours within lines[first] to lines[first + count - 1]; ties pass. The caller must
// have checked that those lines exist.
void expectBestFirst(const std::vector<std::string>& lines, size_t first, size_t count) {
    for (size_t i = first + 1; i < first + count; ++i)
        EXPECT_GE(number(lines[i - 1]), number(lines[i])) << "line " << i + 1;
}

// By index: 0 is the heading, 1 to 10 a table of ten, 11 a single number, 12 to 14 a table of
// three, and 15 and 16 are fixed at -1, which makes 17.
TEST(RankFile, HoldsTheScoreTablesBestFirst) {
    const std::vector<std::string> lines = cp932Lines("Rank.txt");
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "{書き換えちゃだめよん}");
    expectBestFirst(lines, 1, 10);
    EXPECT_GE(number(lines[11]), 0);
    expectBestFirst(lines, 12, 3);
    EXPECT_EQ(lines[15], "-1");
    EXPECT_EQ(lines[16], "-1");
}

TEST(LevelFile, PairsDescendingThresholdsWithTitles) {
    const std::vector<std::string> lines = cp932Lines("level.txt");
    ASSERT_GE(lines.size(), 4u);
    const long n = number(lines[1]);
    ASSERT_GT(n, 0);
    ASSERT_EQ(lines.size(), size_t(4 + 2 * n));
    for (long i = 1; i < n; ++i)
        EXPECT_GT(number(lines[size_t(3 + i - 1)]), number(lines[size_t(3 + i)]));
    // The game picks the first threshold below the count, so the last must be reachable
    // with a single catch.
    EXPECT_LE(number(lines[size_t(3 + n - 1)]), 0);
    for (long i = 0; i < n; ++i) EXPECT_FALSE(lines[size_t(4 + n + i)].empty());
}

}  // namespace
