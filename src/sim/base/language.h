// The language every text a player sees is written in. The words the game's own files
// rely on (the score file's heading, the direction words) are the same in every language.
#pragma once

#include <optional>
#include <string_view>

namespace pekorin {

enum class Language { Japanese, English };

// "ja" or "en", as the command line and the settings file spell it.
std::optional<Language> ParseLanguage(std::string_view code);
std::string_view LanguageCode(Language language);

// The language of the locale the player runs in: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides (each may be null). English when it names English,
// Japanese for any other locale, for C and POSIX, and with none at all.
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace pekorin
