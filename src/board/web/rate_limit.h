// Submissions per address, limited by a token bucket each, kept in memory only: nothing about
// an address is ever written anywhere, and a restart forgets them all.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pekorin::board {

struct RateLimitSettings {
    // Submissions an address may make at once...
    double burst = 10;
    // ...and how many more it earns each minute after that.
    double perMinute = 6;
    // Buckets kept at most; past it, the addresses not yet seen share one bucket, so that a
    // flood of new addresses costs no memory and earns no more submissions.
    size_t maxAddresses = 100000;
    // This machine's own addresses (127.0.0.0/8, ::1) are not limited: they are the player
    // on the board's own machine, the tests, or a proxy in front, which must then limit by
    // the addresses it sees itself, since every request reaches the board from it.
    bool limitLoopback = false;
};

struct RateDecision {
    bool allowed = true;
    // When refused: whole seconds until the next submission would be allowed (at least 1), as
    // Retry-After says it.
    int retryAfterSeconds = 0;
};

// The key an address is counted under: an IPv4 address as it is, an IPv6 address by its /64
// network (one household or machine gets a whole /64, so counting single addresses would let
// one rotate through them); IPv4 mapped into IPv6 counts as the IPv4 address.
std::string RateLimitKey(std::string_view address);

// Whether an address is one of this machine's own (127.0.0.0/8, ::1, or 127.x mapped into
// IPv6).
bool IsLoopback(std::string_view address);

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(RateLimitSettings settings = {});

    // Takes one submission from the address's bucket at `now`.
    RateDecision Take(std::string_view address, Clock::time_point now = Clock::now());

    // Whether Take would allow one now, taking nothing.
    RateDecision Peek(std::string_view address, Clock::time_point now = Clock::now());

    size_t TrackedAddresses() const;

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };

    void Refill(Bucket& bucket, Clock::time_point now) const;
    RateDecision Decide(Bucket& bucket, Clock::time_point now, bool take) const;
    Bucket* Find(const std::string& key);
    // Forgets the buckets that have filled up again: they are the same as a new one.
    void ForgetFull(Clock::time_point now);

    RateLimitSettings settings_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Bucket overflow_;
    bool overflowStarted_ = false;
    Clock::time_point lastSweep_;
    bool swept_ = false;
};

}  // namespace pekorin::board
