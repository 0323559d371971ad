#include "boardweb/rate_limit.h"

#include <gtest/gtest.h>

namespace pekorin::board {
namespace {

using namespace std::chrono_literals;
using Clock = RateLimiter::Clock;

TEST(RateLimit, ABurstThenOneSubmissionPerRefill) {
    RateLimiter limiter({.burst = 3, .perMinute = 6, .limitLoopback = true});
    const Clock::time_point start{};
    // Looking takes nothing.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.Peek("192.0.2.1", start).allowed) << i;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Take("192.0.2.1", start).allowed) << i;
    EXPECT_FALSE(limiter.Peek("192.0.2.1", start).allowed);
    const RateDecision refused = limiter.Take("192.0.2.1", start);
    EXPECT_FALSE(refused.allowed);
    EXPECT_EQ(refused.retryAfterSeconds, 10);  // six a minute: one each ten seconds
    // Another address has its own bucket.
    EXPECT_TRUE(limiter.Take("192.0.2.2", start).allowed);
    // Retry-After is honest: just before it is still too early, at it the submission goes.
    EXPECT_FALSE(limiter.Take("192.0.2.1", start + 9s).allowed);
    EXPECT_TRUE(limiter.Take("192.0.2.1", start + 10s).allowed);
    const RateDecision next = limiter.Take("192.0.2.1", start + 12s);
    EXPECT_FALSE(next.allowed);
    EXPECT_EQ(next.retryAfterSeconds, 8);
    // A long rest fills the bucket to the burst and no further.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Take("192.0.2.1", start + 1h).allowed) << i;
    EXPECT_FALSE(limiter.Take("192.0.2.1", start + 1h).allowed);
}

TEST(RateLimit, AnIpv6NetworkCountsAsOneAddress) {
    struct Case {
        std::string_view address, key;
    };
    const Case cases[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:aaaa::1", "2001:0db8:0001:0002::/64"},
        {"2001:DB8:1:2:ffff:ffff:ffff:ffff", "2001:0db8:0001:0002::/64"},
        {"[2001:db8:1:2::9]", "2001:0db8:0001:0002::/64"},
        {"2001:db8:1:3::1", "2001:0db8:0001:0003::/64"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"fe80::1%eth0", "fe80:0000:0000:0000::/64"},
        {"not an address", "not an address"},
    };
    for (const Case& c : cases) EXPECT_EQ(RateLimitKey(c.address), c.key) << c.address;

    RateLimiter limiter({.burst = 2, .perMinute = 1, .limitLoopback = true});
    const Clock::time_point now{};
    EXPECT_TRUE(limiter.Take("2001:db8:1:2::1", now).allowed);
    EXPECT_TRUE(limiter.Take("2001:db8:1:2::2", now).allowed);
    EXPECT_FALSE(limiter.Take("2001:db8:1:2::3", now).allowed);
    EXPECT_TRUE(limiter.Take("2001:db8:1:9::1", now).allowed);
    // An IPv4 address seen through an IPv6 socket is the same address.
    EXPECT_TRUE(limiter.Take("::ffff:10.0.0.1", now).allowed);
    EXPECT_TRUE(limiter.Take("10.0.0.1", now).allowed);
    EXPECT_FALSE(limiter.Take("::ffff:10.0.0.1", now).allowed);
}

// A flood of new addresses neither grows the table past its bound nor earns submissions: the
// addresses past it share one bucket, and buckets that refilled are forgotten.
TEST(RateLimit, ManyAddressesStayWithinTheBound) {
    RateLimiter limiter({.burst = 2, .perMinute = 60, .maxAddresses = 100, .limitLoopback = true});
    const Clock::time_point start{};
    int allowed = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string address =
            "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256);
        allowed += limiter.Take(address, start).allowed;
    }
    EXPECT_EQ(limiter.TrackedAddresses(), 100u);
    EXPECT_EQ(allowed, 100 + 2);
    // Once the known ones have refilled, new addresses get buckets of their own again.
    EXPECT_TRUE(limiter.Take("198.51.100.1", start + 5s).allowed);
    EXPECT_TRUE(limiter.Take("198.51.100.1", start + 5s).allowed);
    EXPECT_FALSE(limiter.Take("198.51.100.1", start + 5s).allowed);
    EXPECT_LE(limiter.TrackedAddresses(), 100u);
}

// The machine's own addresses are the board's own player, its tests or a proxy: not limited
// unless asked, and nothing else passes for one of them.
TEST(RateLimit, LoopbackIsFreeUnlessLimited) {
    struct Case {
        std::string_view address;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},  {"127.255.0.9", true},      {"::1", true},
        {"[::1]", true},      {"::ffff:127.0.0.1", true}, {"::2", false},
        {"128.0.0.1", false}, {"::ffff:10.0.0.1", false}, {"0.0.0.0", false},
        {"1.127.0.0", false}, {"localhost", false},       {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsLoopback(c.address), c.loopback) << c.address;

    const Clock::time_point now{};
    RateLimiter free({.burst = 1, .perMinute = 1});
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(free.Take("127.0.0.1", now).allowed) << i;
    EXPECT_TRUE(free.Take("192.0.2.9", now).allowed);
    EXPECT_FALSE(free.Take("192.0.2.9", now).allowed);
    EXPECT_EQ(free.TrackedAddresses(), 1u);
    RateLimiter limited({.burst = 1, .perMinute = 1, .limitLoopback = true});
    EXPECT_TRUE(limited.Take("::1", now).allowed);
    EXPECT_FALSE(limited.Take("::1", now).allowed);
}

}  // namespace
}  // namespace pekorin::board
