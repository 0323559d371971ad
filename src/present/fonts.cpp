#include "present/fonts.h"

#if !defined(_WIN32)
#include <fontconfig/fontconfig.h>
#endif

#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "present/sdl_owned.h"

namespace pekorin {

namespace {

#if defined(_WIN32)

// Windows has no IPA fonts of its own: the release carries the file in its fonts folder.
std::string ShippedFont() {
    std::string dir = "./";
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir + "fonts/ipagp.ttf";
}

#else

constexpr const char* kFontName = "IPAPGothic";
constexpr const char* kKnownPath = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

std::string MatchByName() {
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFontName));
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
        std::string(reinterpret_cast<char*>(family)) == kFontName)
        path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcFini();  // asked once; the font database need not stay in memory
    return path;
}

#endif

}  // namespace

std::string ControlFontPath() {
#if defined(_WIN32)
    static const std::string path = ShippedFont();
#else
    static const std::string path = [] {
        std::string found = MatchByName();
        return found.empty() ? std::string(kKnownPath) : found;
    }();
#endif
    return path;
}

namespace {

// Open fonts by (height, bold, italic); closed before the font library stops or when the
// program ends.
struct FontCache {
    std::map<std::tuple<int, bool, bool>, FontPtr> fonts;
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
    const auto key = std::make_tuple(pixelHeight, bold, italic);
    if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second.get();
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    // At SDL_ttf's 72 dpi a point is a pixel, so the size is the character height.
    FontPtr font(TTF_OpenFont(ControlFontPath().c_str(), pixelHeight));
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
