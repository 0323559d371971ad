#include "present/fonts.h"

#if !defined(_WIN32) && !defined(PEKORIN_SUBSET_FONTS)
#include <fontconfig/fontconfig.h>
#endif

#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

#include "present/sdl_owned.h"
#include "texts/languages.h"

namespace pekorin {

namespace {

[[maybe_unused]] std::string FontsBesideExecutable() {
    std::string dir = "./";
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir + "fonts/";
}

#if defined(PEKORIN_SUBSET_FONTS)

// Only the subsets are carried, in the fonts folder beside the executable: nothing is looked for.
std::string FindFont(const LanguageFont& font) {
    return FontsBesideExecutable() + std::string(font.subset);
}

#elif defined(_WIN32)

// Windows has none of our fonts of its own: the release carries the files in its fonts folder.
std::string FindFont(const LanguageFont& font) {
    return FontsBesideExecutable() + std::string(font.file);
}

#else

std::string MatchByName(const std::string& name) {
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return path;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    // fontconfig always offers something; only the family asked for will do.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(family)) == name)
        path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcFini();  // asked once per typeface; the font database need not stay in memory
    return path;
}

std::string FindFont(const LanguageFont& font) {
    std::string found = MatchByName(std::string(font.family));
    return found.empty() ? std::string(font.knownPath) : found;
}

#endif

const LanguageFont* inUse = &kLanguages.front().font;

std::string fontFolder;

}  // namespace

void UseFontOf(Language language) {
    inUse = &RowOf(language).font;
}

void UseFontFolder(std::string folder) {
    fontFolder = std::move(folder);
}

const std::string& ControlFontPath() {
    // Looked for once per typeface and folder, however many languages share it. Each path
    // keeps its own string, which the font cache goes by.
    static std::map<std::pair<std::string, std::string_view>, std::string> found;
    const auto key = std::make_pair(fontFolder, inUse->family);
    auto it = found.find(key);
    if (it == found.end())
        it = found
                 .emplace(key, fontFolder.empty() ? FindFont(*inUse)
                                                  : fontFolder + std::string(inUse->subset))
                 .first;
    return it->second;
}

namespace {

// Open fonts by (file, height, bold, italic), the file by its one copy that ControlFontPath
// keeps; closed before the font library stops or when the program ends.
struct FontCache {
    std::map<std::tuple<const std::string*, int, bool, bool>, FontPtr> fonts;
    void CloseAll() {
        // After TTF_Quit the faces are gone with the library; closing them again would crash.
        if (!TTF_WasInit())
            for (auto& [key, font] : fonts) static_cast<void>(font.release());
        fonts.clear();
    }
    ~FontCache() { CloseAll(); }
};

FontCache cache;

}  // namespace

void CloseControlFonts() {
    cache.CloseAll();
}

TTF_Font* ControlFont(int pixelHeight, bool bold, bool italic) {
    const std::string& path = ControlFontPath();
    const auto key = std::make_tuple(&path, pixelHeight, bold, italic);
    if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second.get();
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    // At SDL_ttf's 72 dpi a point is a pixel, so the size is the character height.
    FontPtr font(TTF_OpenFont(path.c_str(), pixelHeight));
    if (!font) return nullptr;
    TTF_SetFontStyle(font.get(), (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    return cache.fonts.emplace(key, std::move(font)).first->second.get();
}

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
}

// The font library frees nothing of the cached fonts' when it stops.
FontLibrary::~FontLibrary() {
    CloseControlFonts();
    TTF_Quit();
}

}  // namespace pekorin
