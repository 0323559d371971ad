/*
 * Checks how an administrator's token is matched to a name, and how the board's web settings are
 * read or refused. The token tests start with the bare comparison and go on to the whole
 * Authorization value. The settings tests pass a map of keys and texts through ReadWebConfig,
 * whose result holds either a config or an error and has to be asked with ok() first. The two
 * halves meet where the administrators that were read are handed to Administrators and looked up
 * by token.
 */
#include "boardweb/administrators.h"

#include <gtest/gtest.h>

#include <map>

#include "boardweb/web_config.h"

namespace pekorin::board {
namespace {

TEST(Administrators, ConstantTimeEqualIsEquality) {
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    // The unequal rows differ in the last character, in the first, or only in length. The zero
    // byte row gives its length, 3, because a plain literal would end the view before that byte.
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
        // Both orders are tried: a comparison that ran only over the first value's length would
        // take "toke" for "token" one way round and not the other.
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
    // The value must be "Bearer ", in that case, and then the exact token. One letter in another
    // case, one character too few, a lower-case scheme or a missing scheme gives no name.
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

using Settings = std::map<std::string, std::string>;

TEST(WebConfig, ReadsItsKeysAndLeavesTheRest) {
    // The keys cover each kind of value: addresses, a list, numbers, yes or no, and tokens.
    // queue_bound is not a web setting, and it must pass without an error.
    const auto config = ReadWebConfig({
        {"public_url", "https://board.example.org/"},
        {"browser_page", "https://play.example.org/?x=1"},
        {"allowed_origins", "https://play.example.org, http://127.0.0.1:8080"},
        {"workers", "4"},
        {"submissions_burst", "3"},
        {"submissions_per_minute", "0.5"},
        {"limit_loopback", "yes"},
        {"queue_bound", "1000"},
        {"admin_token.alice", "0123456789abcdef01234567"},
        {"admin_token", "76543210fedcba9876543210"},
    });
    ASSERT_TRUE(config.ok()) << config.error();
    // The slash at the end of public_url is dropped, while browser_page keeps its query.
    EXPECT_EQ(config->site.publicUrl, "https://board.example.org");
    EXPECT_EQ(config->site.webUrl, "https://play.example.org/?x=1");
    // The list is split at the comma, and the space after it does not become part of the origin.
    EXPECT_EQ(config->origins,
              (std::vector<std::string>{"https://play.example.org", "http://127.0.0.1:8080"}));
    EXPECT_EQ(config->submissions.burst, 3);
    EXPECT_EQ(config->submissions.perMinute, 0.5);
    EXPECT_TRUE(config->submissions.limitLoopback);
    const Administrators administrators(config->administrators);
    // The part of the key after the dot is the administrator's name; a plain admin_token belongs
    // to "admin".
    EXPECT_EQ(administrators.NameFor("Bearer 0123456789abcdef01234567"), "alice");
    EXPECT_EQ(administrators.NameFor("Bearer 76543210fedcba9876543210"), "admin");

    // No settings at all is a valid config, with no administrators and no origins.
    const auto empty = ReadWebConfig({});
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->administrators.empty());
    EXPECT_TRUE(empty->origins.empty());
    // Compared with a default RateLimitSettings and not with a number, so the default can change
    // without touching this test.
    EXPECT_EQ(empty->submissions.burst, RateLimitSettings{}.burst);
}

TEST(WebConfig, RefusesWhatWouldWeakenTheBoard) {
    struct Case {
        Settings settings;
        std::string_view error;
    };
    // The second token has 23 characters, one below the limit of 24. The pair that names admin
    // twice has two different tokens, so it is the name that clashes: admin_token already means
    // admin. "inf" is refused although many number parsers read it, and "6/min" because of what
    // follows the number. The last row shows that an https address is not enough when it contains
    // quotes or angle brackets.
    const Case cases[] = {
        {{{"admin_token.alice", "short"}}, "admin_token.alice is shorter than 24"},
        {{{"admin_token", "0123456789abcdef0123456"}}, "admin_token is shorter than 24"},
        {{{"admin_token.", "0123456789abcdef01234567"}}, "needs a name"},
        {{{"admin_token.a b", "0123456789abcdef01234567"}}, "printable ASCII"},
        {{{"admin_token", "0123456789abcdef01234567"},
          {"admin_token.admin", "0123456789abcdef0123456x"}},
         "names admin twice"},
        {{{"submissions_burst", "0"}}, "submissions_burst must be a number above zero"},
        {{{"submissions_per_minute", "lots"}}, "submissions_per_minute must be a number"},
        {{{"submissions_per_minute", "6/min"}}, "submissions_per_minute must be a number"},
        {{{"submissions_burst", "inf"}}, "submissions_burst must be a number"},
        {{{"submissions_burst", "-3"}}, "submissions_burst must be a number"},
        {{{"limit_loopback", "true"}}, "limit_loopback is yes or no"},
        {{{"allowed_origins", "play.example.org"}}, "scheme://host"},
        {{{"allowed_origins", "https://ok.example *"}}, "not \"*\""},
        {{{"browser_page", "javascript:alert(1)"}}, "browser_page must be an http"},
        {{{"public_url", "https://x.example/\"><script>"}}, "public_url must be an http"},
    };
    for (const Case& c : cases) {
        const auto config = ReadWebConfig(c.settings);
        ASSERT_FALSE(config.ok()) << c.error;
        // Each row gives only a part of the message, enough to tell that this setting was refused
        // and for this reason.
        EXPECT_NE(config.error().find(c.error), std::string::npos) << config.error();
    }
}

}  // namespace
}  // namespace pekorin::board
