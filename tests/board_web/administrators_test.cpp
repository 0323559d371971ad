#include "boardweb/administrators.h"

#include <gtest/gtest.h>

#include "boardweb/web_config.h"

namespace pekorin::board {
namespace {

TEST(Administrators, ConstantTimeEqualIsEquality) {
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},
        {"token", "token", true},
        {"token", "tokeN", false},
        {"token", "Token", false},
        {"token", "token2", false},
        {"token", "toke", false},
        {"", "x", false},
        // A shorter value padded with what the comparison pads with is still different.
        {std::string_view("ab\0", 3), "ab", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConstantTimeEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(ConstantTimeEqual(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(Administrators, TheBearerTokenNamesItsAdministrator) {
    const Administrators administrators(
        {{"alice", "alice-token-0123456789abcdef"}, {"bob", "bob-token-0123456789abcdefgh"}});
    struct Case {
        std::string_view authorization;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"Bearer alice-token-0123456789abcdef", "alice"},
        {"Bearer bob-token-0123456789abcdefgh", "bob"},
        {"Bearer alice-token-0123456789abcdeF", std::nullopt},
        {"Bearer alice-token-0123456789abcde", std::nullopt},
        {"bearer alice-token-0123456789abcdef", std::nullopt},
        {"alice-token-0123456789abcdef", std::nullopt},
        {"Bearer ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(administrators.NameFor(c.authorization), c.name) << c.authorization;
    // With none configured, no token at all opens moderation.
    EXPECT_TRUE(Administrators().Empty());
    EXPECT_EQ(Administrators().NameFor("Bearer "), std::nullopt);
}

TEST(WebConfig, ReadsItsSectionsAndLeavesTheRest) {
    const auto config = ParseWebConfig(
        "# the board\n"
        "[board]\n"
        "public_url = https://board.example.org/\n"
        "web_url = https://play.example.org/?x=1\n"
        "origins = https://play.example.org, http://127.0.0.1:8080\n"
        "workers = 4\n"
        "[limits]\r\n"
        "submissions_burst = 3\n"
        "submissions_per_minute = 0.5\n"
        "queue = 1000\n"
        "[administrators]\n"
        "alice = 0123456789abcdef01234567\n"
        "[database]\n"
        "url = postgresql://x\n");
    ASSERT_TRUE(config.ok()) << config.error();
    EXPECT_EQ(config->site.publicUrl, "https://board.example.org");
    EXPECT_EQ(config->site.webUrl, "https://play.example.org/?x=1");
    EXPECT_EQ(config->origins,
              (std::vector<std::string>{"https://play.example.org", "http://127.0.0.1:8080"}));
    EXPECT_EQ(config->submissions.burst, 3);
    EXPECT_EQ(config->submissions.perMinute, 0.5);
    ASSERT_EQ(config->administrators.size(), 1u);
    EXPECT_EQ(config->administrators[0].name, "alice");
    EXPECT_EQ(config->administrators[0].token, "0123456789abcdef01234567");

    const auto empty = ParseWebConfig("");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->administrators.empty());
    EXPECT_TRUE(empty->origins.empty());
}

TEST(WebConfig, RefusesWhatWouldWeakenTheBoard) {
    struct Case {
        std::string_view text, error;
    };
    const Case cases[] = {
        {"[administrators]\nalice = short\n", "line 2: the token of alice is shorter than 24"},
        {"[administrators]\nalice = 0123456789abcdef01234567\nalice = 0123456789abcdef0123456x\n",
         "line 3: alice is named twice"},
        {"[administrators]\n = 0123456789abcdef01234567\n", "needs a name"},
        {"[limits]\nsubmissions_burst = 0\n", "line 2: submissions_burst must be a number above"},
        {"[limits]\nsubmissions_per_minute = lots\n", "submissions_per_minute must be a number"},
        {"[limits]\nsubmissions_per_minute = 6/min\n", "submissions_per_minute must be a number"},
        {"[limits]\nsubmissions_burst = inf\n", "submissions_burst must be a number"},
        {"[board]\norigins = play.example.org\n", "an origin is scheme://host"},
        {"[board]\nweb_url = javascript:alert(1)\n", "web_url must be an http"},
        {"[board]\npublic_url = https://x.example/\"><script>\n", "public_url must be an http"},
        {"[board\n", "line 1: a section needs its ']'"},
        {"[board]\njust words\n", "line 2: expected key = value"},
    };
    for (const Case& c : cases) {
        const auto config = ParseWebConfig(c.text);
        ASSERT_FALSE(config.ok()) << c.text;
        EXPECT_NE(config.error().find(c.error), std::string::npos) << config.error();
    }
}

}  // namespace
}  // namespace pekorin::board
