#include "boardweb/page_language.h"

#include <gtest/gtest.h>

namespace pekorin::board {
namespace {

TEST(PageLanguage, FromTheParameterThenTheBrowsersPreferences) {
    using enum PageLanguage;
    struct Case {
        std::string_view acceptLanguage, lang;
        PageLanguage expected;
    };
    const Case cases[] = {
        {"", "", English},
        {"ja", "", Japanese},
        {"ja-JP,ja;q=0.9,en-US;q=0.8,en;q=0.7", "", Japanese},
        {"en-GB,en;q=0.9,ja;q=0.8", "", English},
        {"fr-FR,fr;q=0.9,ja;q=0.5,en;q=0.4", "", Japanese},
        {"de,en;q=0.3,ja;q=0.31", "", Japanese},
        // A language the browser refuses (q=0) is never chosen.
        {"ja;q=0, fr", "", English},
        {"JA-jp", "", Japanese},
        // Equal preferences: the first listed.
        {"en;q=0.5, ja;q=0.5", "", English},
        {"ja;q=0.5, en;q=0.5", "", Japanese},
        // Malformed qualities count as refusals, not as the best.
        {"ja;q=2, en;q=0.1", "", English},
        {"ja;q=abc, en;q=0.1", "", English},
        {"ja;q=0.", "", English},
        {"ja;q=0.001, en;q=0", "", Japanese},
        {"*", "", English},
        {",,;,", "", English},
        // The visitor's own choice wins over the browser's.
        {"ja", "en", English},
        {"en", "ja", Japanese},
        {"en", "ja-JP", Japanese},
        // An unknown ?lang= leaves the browser's choice.
        {"ja", "xx", Japanese},
        {"ja", "<script>", Japanese},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePageLanguage(c.acceptLanguage, c.lang), c.expected)
            << '"' << c.acceptLanguage << "\" lang=" << c.lang;
}

}  // namespace
}  // namespace pekorin::board
