/*
 * Checks which web origins the board opens its answers to, and which preflight requests it grants.
 * Both tests share one policy, built from usable origins mixed with entries that must never match.
 * For a normal answer the yes or no of Allows is compared with the headers sent for the same
 * origin. A preflight gives either a full set of headers or nothing.
 */
#include "boardweb/cors.h"

#include <gtest/gtest.h>

#include <map>

namespace pekorin::board {
namespace {

// Allows lookup by name. The names are matched in their exact case, and a header given twice would
// show up once.
std::map<std::string, std::string> AsMap(const HeaderList& headers) {
    return {headers.begin(), headers.end()};
}

// The slash after port 8080 is deliberate: the origin has to match without it.
const CorsPolicy kPolicy({"https://play.example.org", "http://127.0.0.1:8080/", "null", "*",
                          "ftp://x.example"});

TEST(Cors, OnlyTheConfiguredOriginsAreAllowed) {
    struct Case {
        std::string_view origin;
        bool allowed;
    };
    // Letter case does not matter, but scheme, host and port must all agree as written, so even an
    // explicit :443 is refused for https. The longer names show that a match at the start or the
    // end of the text is not enough.
    const Case cases[] = {
        {"https://play.example.org", true},
        {"HTTPS://Play.Example.org", true},
        {"http://127.0.0.1:8080", true},
        {"https://play.example.org:443", false},
        {"http://play.example.org", false},
        {"https://play.example.org.evil.example", false},
        {"https://evil.example/https://play.example.org", false},
        {"https://eplay.example.org", false},
        {"http://127.0.0.1:8081", false},
        {"http://127.0.0.1", false},
        // Configured, but never an origin one can trust.
        {"null", false},
        {"*", false},
        {"ftp://x.example", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kPolicy.Allows(c.origin), c.allowed) << c.origin;
        const auto headers = AsMap(kPolicy.ResponseHeaders(c.origin));
        // Sent for refused origins too: the answer depends on Origin, and a cache without this
        // could give one site's answer to another.
        EXPECT_EQ(headers.at("Vary"), "Origin");
        EXPECT_EQ(headers.count("Access-Control-Allow-Origin"), c.allowed ? 1u : 0u) << c.origin;
        if (c.allowed) {
            // The origin comes back as the request spelled it, capitals included.
            EXPECT_EQ(headers.at("Access-Control-Allow-Origin"), c.origin);
        }
    }
    EXPECT_FALSE(CorsPolicy().Allows("https://play.example.org"));
}

TEST(Cors, PreflightAllowsTheSubmissionsHeadersAndNothingElse) {
    struct Case {
        std::string_view origin, method, headers;
        bool allowed;
    };
    // Header names are compared whole and in any case, with or without a space after the comma.
    // One unknown name refuses the entire request, as authorization does beside x-pekorin-name.
    const Case cases[] = {
        {"https://play.example.org", "POST", "content-type, x-pekorin-name, x-pekorin-key", true},
        {"https://play.example.org", "POST", "X-Pekorin-Name,X-Pekorin-Key", true},
        {"https://play.example.org", "POST", "x-pekorin-claim", true},
        {"https://play.example.org", "POST", "x-pekorin-claimx", false},
        {"https://play.example.org", "GET", "", true},
        {"https://play.example.org", "POST", "x-pekorin-name, authorization", false},
        {"https://play.example.org", "DELETE", "", false},
        {"https://play.example.org", "PUT", "content-type", false},
        {"https://evil.example", "POST", "content-type", false},
        {"", "GET", "", false},
    };
    for (const Case& c : cases) {
        const auto headers = kPolicy.PreflightHeaders(c.origin, c.method, c.headers);
        ASSERT_EQ(headers.has_value(), c.allowed)
            << c.origin << " " << c.method << " " << c.headers;
        if (!headers) continue;
        const auto map = AsMap(*headers);
        EXPECT_EQ(map.at("Access-Control-Allow-Origin"), c.origin);
        EXPECT_NE(map.at("Access-Control-Allow-Methods").find(c.method), std::string::npos);
        // The full list is sent whatever was asked for: the GET row names no headers and still
        // gets X-Pekorin-Key.
        EXPECT_NE(map.at("Access-Control-Allow-Headers").find("X-Pekorin-Key"), std::string::npos);
    }
}

}  // namespace
}  // namespace pekorin::board
