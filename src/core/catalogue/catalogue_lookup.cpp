#include "catalogue/catalogue_lookup.h"

#include <array>
#include <stdexcept>

#include "texts/languages.h"

namespace pekorin {

namespace {

constexpr char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Every frame looks up about a hundred pictures, so a list is found among a handful of
// lists, not among every picture, and a picture in it by its place.
struct PictureList {
    std::string_view name;
    size_t first = 0;  // in kPictures
    size_t count = 0;
};

constexpr size_t CountLists() {
    size_t lists = 0;
    for (size_t i = 0; i < std::size(kPictures); ++i)
        if (i == 0 || kPictures[i].list != kPictures[i - 1].list) ++lists;
    return lists;
}

constexpr auto MakeLists() {
    std::array<PictureList, CountLists()> lists{};
    size_t n = 0;
    for (size_t i = 0; i < std::size(kPictures); ++i) {
        if (i == 0 || kPictures[i].list != kPictures[i - 1].list)
            lists[n++] = {kPictures[i].list, i};
        ++lists[n - 1].count;
    }
    return lists;
}

constexpr auto kLists = MakeLists();

// A list's pictures stand together in the table, numbered from 0 in order, and no two
// lists share a name even when letter case is ignored: so the item at a list's place i is
// the one the whole table's first match would be.
constexpr bool ListsAreInOrder() {
    for (const PictureList& list : kLists)
        for (size_t i = 0; i < list.count; ++i)
            if (kPictures[list.first + i].index != static_cast<int>(i)) return false;
    for (size_t a = 0; a < kLists.size(); ++a)
        for (size_t b = a + 1; b < kLists.size(); ++b) {
            if (kLists[a].name.size() != kLists[b].name.size()) continue;
            bool same = true;
            for (size_t i = 0; i < kLists[a].name.size(); ++i)
                same = same && FoldAscii(kLists[a].name[i]) == FoldAscii(kLists[b].name[i]);
            if (same) return false;
        }
    return true;
}
static_assert(ListsAreInOrder(), "each picture list must be whole, in index order, and unique");

const PictureList* ListNamed(std::string_view name) {
    for (const PictureList& list : kLists)
        if (SameTextIgnoringCase(list.name, name)) return &list;
    return nullptr;
}

}  // namespace

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

const PictureEntry& FindPicture(std::string_view list, std::string_view name) {
    if (const PictureList* found = ListNamed(list))
        for (size_t i = found->first; i < found->first + found->count; ++i)
            if (SameTextIgnoringCase(kPictures[i].name, name)) return kPictures[i];
    throw std::out_of_range("no picture \"" + std::string(name) + "\" in " + std::string(list));
}

const PictureEntry& GetPicture(std::string_view list, int index) {
    if (index >= 0)
        if (const PictureList* found = ListNamed(list);
            found && static_cast<size_t>(index) < found->count)
            return kPictures[found->first + index];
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
