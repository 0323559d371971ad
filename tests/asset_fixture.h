// A complete asset tree of plain pictures and sounds with the sizes, depths and rates the
// catalogue expects, written to a temporary directory, so that loading, drawing and
// FormCreate can run in tests without the shipped artwork.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "present/catalogue.h"

namespace pekorin::testing {

// Colour (0xRRGGBB) of a pixel of a picture.
using PixelFn = std::function<uint32_t(const PictureEntry&, int x, int y)>;

// A colour of its own for every picture, none of them a key colour of the table.
inline uint32_t PlainColour(const PictureEntry& entry) {
    const auto i = static_cast<uint32_t>(&entry - kPictures);
    return (16 + i * 7) << 16 | (200 - i * 5) << 8 | (40 + i * 3);
}

inline const PictureEntry& EntryNamed(std::string_view list, std::string_view name) {
    for (const PictureEntry& e : kPictures)
        if (e.list == list && e.name == name) return e;
    throw std::out_of_range(std::string(name));
}

inline void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// An uncompressed bottom-up Windows bitmap of 4, 8 or 24 bits per pixel.
inline void WriteBmp(const std::string& path, int w, int h, int bpp,
                     const std::function<uint32_t(int, int)>& pixel) {
    std::map<uint32_t, uint32_t> palette;
    if (bpp <= 8) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) palette.emplace(pixel(x, y), 0);
        if (palette.size() > (1u << bpp)) throw std::invalid_argument("too many colours");
        uint32_t n = 0;
        for (auto& [colour, index] : palette) index = n++;
    }
    const int paletteEntries = bpp <= 8 ? 1 << bpp : 0;
    const int rowBytes = ((w * bpp + 7) / 8 + 3) & ~3;
    const uint32_t offset = 14 + 40 + 4 * paletteEntries;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLe(out, offset + rowBytes * h, 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    for (uint32_t v : {40u, static_cast<uint32_t>(w), static_cast<uint32_t>(h)}) PutLe(out, v, 4);
    PutLe(out, 1, 2);
    PutLe(out, bpp, 2);
    for (uint32_t v : {0u, static_cast<uint32_t>(rowBytes * h), 2835u, 2835u, 0u, 0u})
        PutLe(out, v, 4);
    std::vector<uint32_t> colours(paletteEntries, 0);
    for (const auto& [colour, index] : palette) colours[index] = colour;
    for (uint32_t c : colours) PutLe(out, c & 0xFFFFFF, 4);  // blue, green, red, reserved
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < w; ++x) {
            const uint32_t c = pixel(x, y);
            if (bpp == 24) {
                row[3 * x] = c & 0xFF;
                row[3 * x + 1] = (c >> 8) & 0xFF;
                row[3 * x + 2] = (c >> 16) & 0xFF;
            } else if (bpp == 8) {
                row[x] = static_cast<uint8_t>(palette[c]);
            } else {
                row[x / 2] |= static_cast<uint8_t>(palette[c] << (x % 2 ? 0 : 4));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    WriteFile(path, out);
}

// A RIFF WAVE of 16-bit PCM holding a quiet tone.
inline void WriteWav(const std::string& path, int rate, int samples, int channels = 1) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples * channels * 2);
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * 2, 4);
    PutLe(out, channels * 2, 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (int i = 0; i < samples * channels; ++i)
        PutLe(out, static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.1))), 2);
    WriteFile(path, out);
}

// Writes a full asset tree and returns its directory with a trailing separator. Pictures
// are plain PlainColour fills unless pixel says otherwise.
inline std::string MakeTestAssets(const PixelFn& pixel = nullptr) {
    std::string pattern = ::testing::TempDir() + "pekorin_assets_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    const std::string dir = pattern + "/";
    for (const PictureEntry& e : kPictures) {
        const std::string path = PicturePath(dir, e);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteBmp(path, e.width, e.height, e.bitsPerPixel,
                 [&](int x, int y) { return pixel ? pixel(e, x, y) : PlainColour(e); });
    }
    for (const SoundEntry& e : kSounds) {
        const std::string path = SoundPath(dir, e);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteWav(path, e.sampleRate, e.samples);
    }
    return dir;
}

// An asset tree that lives as long as the object.
struct ScopedTestAssets {
    explicit ScopedTestAssets(const PixelFn& pixel = nullptr) : dir(MakeTestAssets(pixel)) {}
    ~ScopedTestAssets() { std::filesystem::remove_all(dir); }
    ScopedTestAssets(const ScopedTestAssets&) = delete;
    ScopedTestAssets& operator=(const ScopedTestAssets&) = delete;
    std::string dir;
};

// One plain asset tree shared by every test of the run.
inline const std::string& SharedTestAssets() {
    static ScopedTestAssets assets;
    return assets.dir;
}

}  // namespace pekorin::testing
