// Which language a page is written in: the visitor's ?lang= when it names one we have,
// otherwise the best of the browser's Accept-Language that we have, otherwise English (a
// board is read from anywhere; a Japanese browser says so).
#pragma once

#include <string_view>

namespace pekorin::board {

enum class PageLanguage { Japanese, English };

PageLanguage ChoosePageLanguage(std::string_view acceptLanguage, std::string_view langParameter);

// "ja" or "en", as <html lang> and ?lang= spell them.
std::string_view PageLanguageCode(PageLanguage language);

}  // namespace pekorin::board
