#include "present/catalogue.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace pekorin {

namespace {

struct BmpHeader {
    int bitsPerPixel = 0;
    uint32_t compression = 0;
};

uint32_t ReadLe(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// SDL expands 4-bit bitmaps to 8-bit surfaces, so the stored depth has to come from the file.
BmpHeader ReadBmpHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": missing or unreadable");
    unsigned char h[34] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (in.gcount() != sizeof h || h[0] != 'B' || h[1] != 'M' || ReadLe(h + 14, 4) < 40)
        throw AssetError(path + ": not a Windows bitmap");
    return {static_cast<int>(ReadLe(h + 28, 2)), ReadLe(h + 30, 4)};
}

SDL_Surface* LoadPicture(const std::string& path, const PictureEntry& e) {
    const BmpHeader header = ReadBmpHeader(path);
    if (header.compression != 0) throw AssetError(path + ": compressed bitmap, expected plain");
    if (header.bitsPerPixel != e.bitsPerPixel)
        throw AssetError(path + ": " + std::to_string(header.bitsPerPixel) + "-bit, expected " +
                         std::to_string(e.bitsPerPixel) + "-bit");
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) throw AssetError(path + ": cannot be decoded: " + SDL_GetError());
    if (loaded->w != e.width || loaded->h != e.height) {
        const std::string got = std::to_string(loaded->w) + " × " + std::to_string(loaded->h);
        SDL_FreeSurface(loaded);
        throw AssetError(path + ": size " + got + ", expected " + std::to_string(e.width) + " × " +
                         std::to_string(e.height));
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) throw AssetError(path + ": cannot be converted: " + SDL_GetError());
    // The unused top byte is cleared so that a key compares the colour alone.
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) row[x] &= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(surface);
    if (e.transparent) SDL_SetColorKey(surface, SDL_TRUE, e.transparentRgb);
    return surface;
}

void CheckSound(const std::string& path, const SoundEntry& e) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length))
        throw AssetError(path + ": missing or not a wave: " + SDL_GetError());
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

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

std::string PicturePath(const std::string& assetDir, const PictureEntry& entry) {
    return assetDir + std::string(kPictureDir) + std::string(entry.list) + "/" +
           std::to_string(entry.index) + ".bmp";
}

std::string SoundPath(const std::string& assetDir, const SoundEntry& entry) {
    return assetDir + std::string(kSoundDir) + std::string(entry.list) + "/" +
           std::to_string(entry.index) + ".wav";
}

Catalogue::~Catalogue() {
    Clear();
}

void Catalogue::Clear() {
    for (Picture& p : pictures_) SDL_FreeSurface(p.surface);
    pictures_.clear();
}

void Catalogue::Load(const std::string& assetDir) {
    Clear();
    try {
        for (const PictureEntry& e : kPictures)
            pictures_.push_back({&e, LoadPicture(PicturePath(assetDir, e), e)});
        for (const SoundEntry& e : kSounds) CheckSound(SoundPath(assetDir, e), e);
    } catch (...) {
        Clear();
        throw;
    }
}

const Picture& Catalogue::Find(std::string_view list, std::string_view name) const {
    for (const Picture& p : pictures_)
        if (SameTextIgnoringCase(p.entry->list, list) && SameTextIgnoringCase(p.entry->name, name))
            return p;
    throw std::out_of_range("no picture \"" + std::string(name) + "\" in " + std::string(list));
}

const Picture& Catalogue::Get(std::string_view list, int index) const {
    for (const Picture& p : pictures_)
        if (SameTextIgnoringCase(p.entry->list, list) && p.entry->index == index) return p;
    throw std::out_of_range("no picture " + std::to_string(index) + " in " + std::string(list));
}

const SoundEntry& Catalogue::FindSound(std::string_view name) const {
    for (const SoundEntry& s : kSounds)
        if (SameTextIgnoringCase(s.name, name)) return s;
    throw std::out_of_range("no sound \"" + std::string(name) + "\"");
}

}  // namespace pekorin
