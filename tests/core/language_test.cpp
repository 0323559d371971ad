/*
 * Pins down how a language is picked from the locale and read back from its short code.
 * LanguageOfLocale ignores region, encoding and modifier and falls back to Japanese for whatever
 * is not English, while ParseLanguage takes exact codes and gives no value for the rest.
 */
#include <gtest/gtest.h>

#include "texts/languages.h"

namespace pekorin {
namespace {

TEST(LanguageTest, TheLocaleSpeaksEnglishOnlyWhenItNamesEnglish) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    };
    // The first value that is set decides alone: with LC_ALL at "C", the English LANG is not
    // consulted and the result is Japanese.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, Language::Japanese},  // no locale at all
        {nullptr, nullptr, "C", Language::Japanese},
        {nullptr, nullptr, "POSIX", Language::Japanese},
        {nullptr, nullptr, "C.UTF-8", Language::Japanese},
        {nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {nullptr, nullptr, "de_DE.UTF-8", Language::Japanese},
        {nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, nullptr, "en_GB", Language::English},
        {nullptr, nullptr, "en", Language::English},
        {nullptr, nullptr, "en@shaw", Language::English},
        // A language whose code merely starts with the letters e and n is not English.
        {nullptr, nullptr, "eng_XX", Language::Japanese},
        // LC_ALL before LC_MESSAGES before LANG; an empty one counts as not set.
        {"ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::Japanese},
        {"C", nullptr, "en_US.UTF-8", Language::Japanese},
        {"en_US.UTF-8", nullptr, "ja_JP.UTF-8", Language::English},
        {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", Language::English},
        {nullptr, "C", "en_US.UTF-8", Language::Japanese},
        {"", "", "en_US.UTF-8", Language::English},
        {"", "", "", Language::Japanese},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so null becomes "-"; an empty value
        // stays empty, which keeps the two apart in the trace.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " +
                     (c.lcMessages ? c.lcMessages : "-") + " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

TEST(LanguageTest, CodesReadBackAsTheirLanguage) {
    for (const Language l : {Language::Japanese, Language::English})
        EXPECT_EQ(ParseLanguage(LanguageCode(l)), l);
    // The match is exact in case, spaces and length: "en_US" means English as a locale but is no
    // language code.
    for (const char* notOne : {"", "jp", "EN", "en_US", "english", " en"})
        EXPECT_EQ(ParseLanguage(notOne), std::nullopt) << notOne;
}

}  // namespace
}  // namespace pekorin
