/*
 * Looks up texts and rank titles by language and fills in their values; both forms with values
 * share SayInto.
 */
#include "texts/texts.h"

#include "texts/languages.h"

namespace pekorin {

const TextTable& TextsOf(Language language) {
    return *RowOf(language).texts;
}

std::string_view Say(Language language, Text text) {
    return TextsOf(language)[static_cast<size_t>(text)].text;
}

std::string Say(Language language, Text text, std::initializer_list<std::string_view> values) {
    std::string out;
    SayInto(out, language, text, values);
    return out;
}

void SayInto(std::string& out, Language language, Text text,
             std::initializer_list<std::string_view> values) {
    const std::string_view pattern = Say(language, text);
    // No value may view `out`, which is emptied before the values are read.
    out.clear();
    const std::string_view* next = values.begin();
    size_t from = 0;
    for (size_t at = pattern.find("{}"); at != std::string_view::npos;
         at = pattern.find("{}", from)) {
        out.append(pattern, from, at - from);
        // A "{}" without a value left is dropped, and surplus values are ignored.
        if (next != values.end()) out.append(*next++);
        from = at + 2;
    }
    out.append(pattern, from);
}

std::string_view RankTitleIn(Language language, std::string_view title) {
    // Titles must match exactly; Japanese has no names, so its titles come back unchanged.
    for (const auto& [shipped, name] : RowOf(language).rankTitles)
        if (title == shipped) return name;
    return title;
}

}  // namespace pekorin
