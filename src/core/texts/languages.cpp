/*
 * Turns codes and locale names into a Language and back by way of the rows of kLanguages.
 */
#include "texts/languages.h"

namespace pekorin {

std::optional<Language> ParseLanguage(std::string_view code) {
    for (const LanguageRow& row : kLanguages)
        if (row.code == code) return row.language;
    return std::nullopt;
}

std::string_view LanguageCode(Language language) {
    return RowOf(language).code;
}

Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (!value || !*value) continue;
        // A locale name is language[_territory][.codeset][@modifier]: only the language counts.
        const std::string_view name = value;
        // "en_GB.UTF-8" is cut to "en". An unknown language such as "de_DE" gives Japanese at
        // once, without trying the later variables.
        return ParseLanguage(name.substr(0, name.find_first_of("_.@"))).value_or(Language{});
    }
    return Language{};
}

}  // namespace pekorin
