/*
 * Turns the picture table into ready-to-draw surfaces and checks the sound files against their own
 * table. Each bitmap's header is read first for its stored depth, then SDL decodes the file, and
 * the result becomes a 32-bit surface, with a second, run-length encoded copy when the picture is
 * transparent. Sounds are decoded only to compare their format and length, and nothing of them is
 * kept. Load has to succeed before the lookups can return anything, and a lookup relies on the
 * loaded pictures standing in the table's order.
 */
#include "present/catalogue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include "os/whole_file.h"

namespace pekorin {

namespace {

struct BmpHeader {
    int bitsPerPixel = 0;
    uint32_t compression = 0;
};

// Starts at the highest byte and shifts each lower one in, so the bytes 28 00 00 00 (hex) give 40.
// The result holds 32 bits, so at most 4 bytes fit.
uint32_t ReadLe(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// SDL expands 4-bit bitmaps to 8-bit surfaces, so the stored depth has to come from the file.
BmpHeader ReadBmpHeader(const std::string& path) {
    // Just enough to reach the end of the compression field, which takes 4 bytes from offset 30.
    constexpr size_t kHeader = 34;
    constexpr size_t kLargestPicture = 64 << 20;
    std::string head;
    const auto take = [&](std::string_view piece) {
        // The last piece is cut so that head stops at exactly 34 bytes; the result turns false
        // once it is full.
        head.append(piece.substr(0, std::min(piece.size(), kHeader - head.size())));
        return head.size() < kHeader;
    };
    if (const Result<PieceReading> read = ReadFileInPieces(path, kLargestPicture, take); !read)
        throw AssetError(path + ": missing or unreadable (" + read.error() + ")");
    const auto* h = reinterpret_cast<const unsigned char*>(head.data());
    // The length is tested first, because the other tests read bytes that a shorter file does not
    // have. An info header of under 40 bytes is refused: the old 12-byte kind keeps its fields at
    // other offsets.
    if (head.size() != kHeader || h[0] != 'B' || h[1] != 'M' || ReadLe(h + 14, 4) < 40)
        throw AssetError(path + ": not a Windows bitmap");
    return {static_cast<int>(ReadLe(h + 28, 2)), ReadLe(h + 30, 4)};
}

SurfacePtr LoadPicture(const std::string& path, const PictureEntry& e) {
    const BmpHeader header = ReadBmpHeader(path);
    if (header.compression != 0) throw AssetError(path + ": compressed bitmap, expected plain");
    if (header.bitsPerPixel != e.bitsPerPixel)
        throw AssetError(path + ": " + std::to_string(header.bitsPerPixel) + "-bit, expected " +
                         std::to_string(e.bitsPerPixel) + "-bit");
    const SurfacePtr loaded(SDL_LoadBMP(path.c_str()));
    if (!loaded) throw AssetError(path + ": cannot be decoded: " + SDL_GetError());
    if (loaded->w != e.width || loaded->h != e.height) {
        throw AssetError(path + ": size " + std::to_string(loaded->w) + " × " +
                         std::to_string(loaded->h) + ", expected " + std::to_string(e.width) +
                         " × " + std::to_string(e.height));
    }
    // Whatever the stored depth, later code sees one layout, 0x00RRGGBB, which the mask below, the
    // colour key and DrawRotated rely on.
    SurfacePtr surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0));
    if (!surface) throw AssetError(path + ": cannot be converted: " + SDL_GetError());
    // The unused top byte is cleared so that a key compares the colour alone.
    SDL_LockSurface(surface.get());
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) row[x] &= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(surface.get());
    // The key is a raw pixel value, and in this format that is the RGB number itself, so it needs
    // no mapping. An opaque picture gets no key, which DrawRotated notices.
    if (e.transparent) SDL_SetColorKey(surface.get(), SDL_TRUE, e.transparentRgb);
    return surface;
}

// A copy of a keyed picture, pixel for pixel, which SDL encodes in runs when it is first
// drawn.
SurfacePtr RunsOf(const std::string& path, const PictureEntry& e, SDL_Surface* keyed) {
    SurfacePtr runs = NewXrgbSurface(keyed->w, keyed->h);
    if (!runs) throw AssetError(path + ": cannot be copied: " + SDL_GetError());
    SDL_LockSurface(keyed);
    // Copied row by row, since the two surfaces may pad their rows differently. The pixels go in
    // before run-length encoding is asked for, while the new surface can still be written without
    // a lock.
    for (int y = 0; y < keyed->h; ++y)
        std::memcpy(static_cast<uint8_t*>(runs->pixels) + y * runs->pitch,
                    static_cast<const uint8_t*>(keyed->pixels) + y * keyed->pitch,
                    static_cast<size_t>(keyed->w) * 4);
    SDL_UnlockSurface(keyed);
    if (SDL_SetColorKey(runs.get(), SDL_TRUE, e.transparentRgb) != 0 ||
        SDL_SetSurfaceRLE(runs.get(), 1) != 0)
        throw AssetError(path + ": cannot be keyed: " + SDL_GetError());
    return runs;
}

void CheckSound(const std::string& path, const SoundEntry& e) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length))
        throw AssetError(path + ": missing or not a wave: " + SDL_GetError());
    // Only spec and length are needed from here on, so the samples are freed before a mismatch can
    // throw.
    SDL_FreeWAV(buffer);
    std::string wrong;
    if (spec.channels != 1)
        wrong = std::to_string(spec.channels) + " channels, expected mono";
    else if (spec.format != AUDIO_S16LSB)
        wrong = "not 16-bit PCM";
    else if (spec.freq != e.sampleRate)
        wrong = std::to_string(spec.freq) + " Hz, expected " + std::to_string(e.sampleRate) + " Hz";
    else if (length / 2 != static_cast<Uint32>(e.samples))
        wrong = std::to_string(length / 2) + " samples, expected " + std::to_string(e.samples);
    if (!wrong.empty()) throw AssetError(path + ": " + wrong);
}

}  // namespace

void Catalogue::Load(const std::string& assetDir, Language language) {
    // Counted before anything can fail, since a failed load also takes the old pictures away.
    // References returned earlier by Of, Find or Get end with the clear below.
    ++loads_;
    pictures_.clear();
    try {
        for (const PictureEntry& e : kPictures) {
            const std::string path = PicturePath(assetDir, e, language);
            Picture picture{&e, LoadPicture(path, e), nullptr};
            if (e.transparent) picture.runs = RunsOf(path, e, picture.surface.get());
            pictures_.push_back(std::move(picture));
        }
        for (const SoundEntry& e : kSounds) CheckSound(SoundPath(assetDir, e), e);
    } catch (...) {
        // All or nothing: after a failure the lookups throw instead of serving the part of the
        // table that was loaded.
        pictures_.clear();
        throw;
    }
}

const Picture& Catalogue::Of(const PictureEntry& entry) const {
    // Loaded in the table's order: an item's place in the table is its place here.
    const std::less<const PictureEntry*> before;
    // The entry may be an object outside the table, and std::less orders unrelated pointers
    // reliably where a plain < does not promise to. Only an entry inside the table has a
    // meaningful place to subtract.
    if (!before(&entry, std::begin(kPictures)) && before(&entry, std::end(kPictures))) {
        const auto place = static_cast<size_t>(&entry - std::begin(kPictures));
        // The size test covers a catalogue that is empty because Load has not run or has failed.
        if (place < pictures_.size() && pictures_[place].entry == &entry) return pictures_[place];
    }
    throw std::out_of_range("picture " + std::string(entry.list) + "[" +
                            std::to_string(entry.index) + "] is not loaded");
}

const Picture& Catalogue::Find(std::string_view list, std::string_view name) const {
    return Of(FindPicture(list, name));
}

const Picture& Catalogue::Get(std::string_view list, int index) const {
    return Of(GetPicture(list, index));
}

}  // namespace pekorin
