/*
 * Picks the language of a page from an explicit parameter or, failing that, from the browser's
 * Accept-Language header. ChoosePageLanguage splits the header at commas, and for each item
 * LanguageOfRange names the language while Quality turns the weight into an integer, so that
 * weights compare exactly. A range in neither known language takes no part in the choice, and
 * English is the fallback.
 */
#include "boardweb/page_language.h"

#include <optional>
#include <string>

namespace pekorin::board {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The primary subtag of a language range: "ja" of "ja-JP", "en" of "en_GB".
std::optional<PageLanguage> LanguageOfRange(std::string_view range) {
    // Without a separator the find gives npos and the whole range is taken. The subtag must match
    // in full, so "jav" is not Japanese.
    const std::string primary = Lower(range.substr(0, range.find_first_of("-_")));
    if (primary == "ja") return PageLanguage::Japanese;
    if (primary == "en") return PageLanguage::English;
    return std::nullopt;
}

// A q value in thousandths: "q=0.8" → 800; anything malformed is 0, so it is never chosen.
int Quality(std::string_view parameters) {
    // No q parameter means full weight. Other parameters are skipped, and of several well-formed q
    // values the last one counts.
    int quality = 1000;
    while (!parameters.empty()) {
        const size_t semicolon = parameters.find(';');
        const std::string_view parameter = Trim(parameters.substr(0, semicolon));
        parameters = semicolon == std::string_view::npos ? std::string_view{}
                                                         : parameters.substr(semicolon + 1);
        if (parameter.size() < 2 || (parameter[0] != 'q' && parameter[0] != 'Q') ||
            parameter[1] != '=')
            continue;
        const std::string_view value = parameter.substr(2);
        // Five characters are at most three decimals, as in "0.825", so scale is still 1 at the
        // last digit.
        if (value.empty() || value.size() > 5 || (value[0] != '0' && value[0] != '1')) return 0;
        int thousandths = (value[0] - '0') * 1000;
        if (value.size() > 1) {
            if (value[1] != '.') return 0;
            int scale = 100;
            for (size_t i = 2; i < value.size(); ++i, scale /= 10) {
                if (value[i] < '0' || value[i] > '9') return 0;
                // "0.85" adds 8 * 100, then 5 * 10, to reach 850.
                thousandths += (value[i] - '0') * scale;
            }
        }
        // "1.5" passes the digit checks as 1500 and is turned down here, while "1.000" is kept.
        quality = thousandths > 1000 ? 0 : thousandths;
    }
    return quality;
}

}  // namespace

PageLanguage ChoosePageLanguage(std::string_view acceptLanguage, std::string_view langParameter) {
    // A recognised parameter overrides the header altogether; an empty or unknown one falls
    // through to it.
    if (const auto chosen = LanguageOfRange(Trim(langParameter))) return *chosen;
    std::optional<PageLanguage> best;
    // Starting at 0 with a strict comparison below keeps out items with q=0, which mean "not
    // acceptable". For "fr, en;q=0.7, ja;q=0.8" French is passed over, English is taken at 700,
    // then Japanese replaces it at 800.
    int bestQuality = 0;
    while (!acceptLanguage.empty()) {
        const size_t comma = acceptLanguage.find(',');
        const std::string_view item = acceptLanguage.substr(0, comma);
        acceptLanguage =
            comma == std::string_view::npos ? std::string_view{} : acceptLanguage.substr(comma + 1);
        // Trimming waits until the weight is cut off, so that spaces around the range and before
        // the semicolon both go.
        const size_t semicolon = item.find(';');
        const auto language = LanguageOfRange(Trim(item.substr(0, semicolon)));
        const int quality =
            semicolon == std::string_view::npos ? 1000 : Quality(item.substr(semicolon + 1));
        // Equal qualities keep the one listed first, as the browser ordered them.
        if (language && quality > bestQuality) {
            best = language;
            bestQuality = quality;
        }
    }
    return best.value_or(PageLanguage::English);
}

std::string_view PageLanguageCode(PageLanguage language) {
    return language == PageLanguage::Japanese ? "ja" : "en";
}

}  // namespace pekorin::board
