/*
 * Converts between language codes and Language values, and picks a language from locale settings,
 * with Japanese as the fallback.
 */
#include "base/language.h"

namespace pekorin {

std::optional<Language> ParseLanguage(std::string_view code) {
    if (code == "ja") return Language::Japanese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

std::string_view LanguageCode(Language language) {
    return language == Language::English ? "en" : "ja";
}

Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (!value || !*value) continue;
        // A locale name is language[_territory][.codeset][@modifier]: only the language counts.
        const std::string_view name = value;
        // Without a separator find_first_of gives npos and substr keeps the whole name, so
        // "en_US.UTF-8" and "en" both yield "en".
        const std::string_view code = name.substr(0, name.find_first_of("_.@"));
        return code == "en" ? Language::English : Language::Japanese;
    }
    return Language::Japanese;
}

}  // namespace pekorin
