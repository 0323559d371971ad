// Every language the game speaks, a row each: a new language is a new row, a text table and
// its pictures with words on them, and no code that asks a row changes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "base/language.h"
#include "texts/texts.h"

namespace pekorin {

// The typeface a language's words are drawn in, as each system finds it.
struct LanguageFont {
    // The family a system's font list (fontconfig) knows it by; only that family will do.
    std::string_view family;
    // The file the Windows release carries in its fonts folder.
    std::string_view file;
    // Where Debian's package puts the file, for a system whose font list does not know it.
    std::string_view knownPath;
    // The file of the smaller copy with just the characters the game can show, which the
    // browser build makes from it and carries in its fonts folder. Its licence lets a font
    // made from it bear neither its name nor its file's.
    std::string_view subset;
};

// IPA P-Gothic: a proportional Gothic with kana and kanji, and Latin letters as well.
inline constexpr LanguageFont kIpaPGothic = {"IPAPGothic", "ipagp.ttf",
                                             "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
                                             "pekorin-text.ttf"};

struct LanguageRow {
    Language language;
    // As the command line and the settings file spell it, and as the language part of a
    // locale's name ("en" in "en_GB.UTF-8") picks it.
    std::string_view code;
    const TextTable* texts;
    // The names it gives the rank titles of the shipped level.txt; a title without one
    // (and every title in a language without any) is shown as written.
    std::span<const RankTitleName> rankTitles;
    // The folder under the pictures' folder that holds its own copies of the pictures with
    // words painted on them, e.g. "en/"; empty for the pictures as they are.
    std::string_view pictureFolder;
    // The window's captions, the pause box, the how-to-play page and the context menu.
    LanguageFont font;
};

inline constexpr size_t kLanguageCount = static_cast<size_t>(Language::Count);

inline constexpr std::array<LanguageRow, kLanguageCount> kLanguages = {{
    {Language::Japanese, "ja", &kJapaneseTexts, {}, "", kIpaPGothic},
    {Language::English, "en", &kEnglishTexts, kEnglishRankTitles, "en/", kIpaPGothic},
}};

constexpr bool EveryLanguageInOrder() {
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].language != static_cast<Language>(i) || kLanguages[i].code.empty())
            return false;
    return true;
}
static_assert(EveryLanguageInOrder(), "a row of kLanguages stands out of the enum's order");

constexpr const LanguageRow& RowOf(Language language) {
    return kLanguages[static_cast<size_t>(language)];
}

// The language of a code ("ja", "en"), exactly as written.
std::optional<Language> ParseLanguage(std::string_view code);
std::string_view LanguageCode(Language language);

// The language of the locale the player runs in: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides (each may be null). The language its name names when
// the game speaks it, else the first language: for C and POSIX too, and with none at all.
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace pekorin
