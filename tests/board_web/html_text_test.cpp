/*
 * Checks the helpers that turn values into text for HTML, for query strings and for UTC times.
 * Tables fix the exact output for chosen inputs, and a last test compares the date arithmetic with
 * gmtime_r over many random seconds.
 */
#include "boardweb/html_text.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdio>
#include <random>

namespace pekorin::board {
namespace {

TEST(HtmlText, EscapesTheCharactersThatMakeMarkup) {
    struct Case {
        std::string_view in, out;
    };
    // Text that looks escaped already is escaped again, so "&amp;" is shown to the reader as it
    // was typed. Zero bytes and text outside ASCII pass unchanged.
    const Case cases[] = {
        {"Hana", "Hana"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a\" onmouseover=\"x", "a&quot; onmouseover=&quot;x"},
        {"it's", "it&#39;s"},
        {"&amp;", "&amp;amp;"},
        {"はなこ★", "はなこ★"},
        {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeHtml(c.in), c.out) << c.in;
}

TEST(HtmlText, EncodesAQueryValueWhole) {
    struct Case {
        std::string_view in, out;
    };
    // Encoding goes byte by byte: ぺ is three bytes in UTF-8 and becomes three escapes. A space
    // becomes %20, not a plus sign.
    const Case cases[] = {
        {"https://b.example/replays/7.pkreplay", "https%3A%2F%2Fb.example%2Freplays%2F7.pkreplay"},
        {"a b&c=d#e", "a%20b%26c%3Dd%23e"},
        {"Az09-_.~", "Az09-_.~"},
        {"ぺ", "%E3%81%BA"},
        {"\"<'>", "%22%3C%27%3E"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeUriComponent(c.in), c.out) << c.in;
}

TEST(HtmlText, UtcTimesMatchKnownDates) {
    struct Case {
        int64_t seconds;
        std::string_view minute, instant;
    };
    // One second before 1970 must fall on the day before, which division rounding towards zero
    // would get wrong. Minutes are cut and not rounded: 23:59:59 stays 23:59.
    const Case cases[] = {
        {0, "1970-01-01 00:00", "1970-01-01T00:00:00Z"},
        {-1, "1969-12-31 23:59", "1969-12-31T23:59:59Z"},
        {951825600, "2000-02-29 12:00", "2000-02-29T12:00:00Z"},
        {1735689599, "2024-12-31 23:59", "2024-12-31T23:59:59Z"},
        {1798778219, "2027-01-01 04:36", "2027-01-01T04:36:59Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UtcMinute(c.seconds), c.minute) << c.seconds;
        EXPECT_EQ(UtcInstant(c.seconds), c.instant) << c.seconds;
    }
}

// The date arithmetic is our own: it must agree with the C library's over centuries.
TEST(HtmlText, UtcTimesAgreeWithTheCLibrary) {
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937_64 random(20270101);
    // From about 1843 to 2223, which takes in 1900, 2100 and 2200, century years without a leap
    // day.
    std::uniform_int_distribution<int64_t> seconds(-4'000'000'000LL, 8'000'000'000LL);
    for (int i = 0; i < 20000; ++i) {
        // The first round is fixed at 2100-01-01 00:00:00.
        const int64_t s = i == 0 ? 4'102'444'800LL : seconds(random);
        const time_t t = static_cast<time_t>(s);
        tm parts{};
        ASSERT_NE(gmtime_r(&t, &parts), nullptr);
        char expected[64];
        // tm counts years from 1900 and months from 0, hence the two additions.
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02dT%02d:%02d:%02dZ",
                      parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                      parts.tm_min, parts.tm_sec);
        ASSERT_EQ(UtcInstant(s), expected) << s;
    }
}

}  // namespace
}  // namespace pekorin::board
