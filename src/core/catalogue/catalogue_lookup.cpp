#include "catalogue/catalogue_lookup.h"

#include <stdexcept>

#include "texts/languages.h"

namespace pekorin {

namespace {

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

const PictureEntry& FindPicture(std::string_view list, std::string_view name) {
    for (const PictureEntry& e : kPictures)
        if (SameTextIgnoringCase(e.list, list) && SameTextIgnoringCase(e.name, name)) return e;
    throw std::out_of_range("no picture \"" + std::string(name) + "\" in " + std::string(list));
}

const PictureEntry& GetPicture(std::string_view list, int index) {
    for (const PictureEntry& e : kPictures)
        if (SameTextIgnoringCase(e.list, list) && e.index == index) return e;
    throw std::out_of_range("no picture " + std::to_string(index) + " in " + std::string(list));
}

const SoundEntry& FindSound(std::string_view name) {
    for (const SoundEntry& s : kSounds)
        if (SameTextIgnoringCase(s.name, name)) return s;
    throw std::out_of_range("no sound \"" + std::string(name) + "\"");
}

std::string PicturePath(const std::string& assetDir, const PictureEntry& entry, Language language) {
    const std::string_view folder = HasLettering(entry) ? RowOf(language).pictureFolder : "";
    return assetDir + std::string(kPictureDir) + std::string(folder) + std::string(entry.list) +
           "/" + std::to_string(entry.index) + ".bmp";
}

std::string SoundPath(const std::string& assetDir, const SoundEntry& entry) {
    return assetDir + std::string(kSoundDir) + std::string(entry.list) + "/" +
           std::to_string(entry.index) + ".wav";
}

}  // namespace pekorin
