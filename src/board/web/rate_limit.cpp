/*
 * Counts requests per network address with token buckets that refill by elapsed time, so no timer
 * or thread is needed. Take and Peek turn the address into a key, find its bucket under the mutex
 * and let Decide refill and judge it; Take also creates buckets and spends tokens. When the table
 * is full, Take first sweeps out refilled buckets, then falls back to one shared overflow bucket.
 * Refill, Decide, Find and ForgetFull take no lock themselves and rely on the caller holding it.
 */
#include "boardweb/rate_limit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pekorin::board {

// Different spellings of one address must give one key, so the text is parsed and written out
// again instead of compared as typed. Brackets and a zone are removed first, because inet_pton
// accepts neither.
std::string RateLimitKey(std::string_view address) {
    std::string text(address);
    if (text.size() > 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    // A zone ("fe80::1%eth0") names the interface, not the peer.
    if (const size_t zone = text.find('%'); zone != std::string::npos) text.resize(zone);
    unsigned char v6[16];
    if (inet_pton(AF_INET6, text.c_str(), v6) == 1) {
        static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        char out[64];
        if (std::equal(kMapped, kMapped + 12, v6)) {
            std::snprintf(out, sizeof out, "%u.%u.%u.%u", v6[12], v6[13], v6[14], v6[15]);
        } else {
            // Only the first 8 of the 16 bytes enter the key: 2001:db8:0:1::5 and 2001:db8:0:1::9
            // both become 2001:0db8:0000:0001::/64.
            std::snprintf(out, sizeof out, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", v6[0], v6[1],
                          v6[2], v6[3], v6[4], v6[5], v6[6], v6[7]);
        }
        return out;
    }
    unsigned char v4[4];
    if (inet_pton(AF_INET, text.c_str(), v4) == 1) {
        char out[32];
        std::snprintf(out, sizeof out, "%u.%u.%u.%u", v4[0], v4[1], v4[2], v4[3]);
        return out;
    }
    // Not an address (a Unix socket, a test's name): counted as given.
    return text;
}

bool IsLoopback(std::string_view address) {
    std::string text(address);
    if (text.size() > 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    unsigned char v6[16];
    if (inet_pton(AF_INET6, text.c_str(), v6) == 1) {
        static constexpr unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 0, 1};
        static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        return std::equal(v6, v6 + 16, kLoopback) ||
               (std::equal(kMapped, kMapped + 12, v6) && v6[12] == 127);
    }
    unsigned char v4[4];
    return inet_pton(AF_INET, text.c_str(), v4) == 1 && v4[0] == 127;
}

// Raises unusable settings to the least that works: a burst below 1 could never hold the whole
// token a request costs, and a rate of zero would be a divisor in Decide. With the smallest rate
// the longest wait is 60 / 1e-6 = 60,000,000 seconds, which still fits an int.
RateLimiter::RateLimiter(RateLimitSettings settings) : settings_(settings) {
    settings_.burst = std::max(1.0, settings_.burst);
    settings_.perMinute = std::max(1e-6, settings_.perMinute);
    settings_.maxAddresses = std::max<size_t>(1, settings_.maxAddresses);
}

// Adds what was earned since the last update, capped at the burst: at 6 a minute, 5 seconds earn
// half a token. A `now` that is not later changes nothing, so threads that read the clock before
// waiting for the lock cannot move a bucket back in time.
void RateLimiter::Refill(Bucket& bucket, Clock::time_point now) const {
    if (now > bucket.updated) {
        const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
        bucket.tokens =
            std::min(settings_.burst, bucket.tokens + seconds * settings_.perMinute / 60);
        bucket.updated = now;
    }
}

// Dropping a full bucket loses nothing, as Take would create it again with the same tokens. erase
// returns the next iterator, so the loop advances by hand only when it keeps an entry.
void RateLimiter::ForgetFull(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        Refill(it->second, now);
        if (it->second.tokens >= settings_.burst)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

// Exempt loopback addresses return before the lock and never get a bucket. For the rest, the lock
// is held from the lookup to the decision, so two requests cannot spend the same token.
RateDecision RateLimiter::Take(std::string_view address, Clock::time_point now) {
    if (!settings_.limitLoopback && IsLoopback(address)) return {};
    const std::string key = RateLimitKey(address);
    std::lock_guard lock(mutex_);
    Bucket* bucket = Find(key);
    if (!bucket) {
        // A sweep walks every bucket: at most one a second, however many new addresses come.
        if (buckets_.size() >= settings_.maxAddresses &&
            (!swept_ || now - lastSweep_ >= std::chrono::seconds(1))) {
            ForgetFull(now);
            lastSweep_ = now;
            swept_ = true;
        }
        if (buckets_.size() < settings_.maxAddresses) {
            bucket = &buckets_.emplace(key, Bucket{settings_.burst, now}).first->second;
        } else {
            // The shared bucket starts full the first time it is needed and is kept from then on.
            // Starting it anew each time would hand a flood of addresses a fresh burst.
            if (!overflowStarted_) {
                overflow_ = Bucket{settings_.burst, now};
                overflowStarted_ = true;
            }
            bucket = &overflow_;
        }
    }
    return Decide(*bucket, now, true);
}

// A refused request costs nothing, so retrying early does not lengthen the wait.
RateDecision RateLimiter::Decide(Bucket& bucket, Clock::time_point now, bool take) const {
    Refill(bucket, now);
    if (bucket.tokens >= 1) {
        if (take) bucket.tokens -= 1;
        return {};
    }
    // The time until the missing part of a token is earned, rounded up. With 0.25 tokens at 6 a
    // minute it is 0.75 * 60 / 6 = 7.5, so the answer is 8 seconds; rounding down would invite a
    // retry that is refused again.
    const double wait = (1 - bucket.tokens) * 60 / settings_.perMinute;
    return {false, std::max(1, static_cast<int>(std::ceil(wait)))};
}

RateLimiter::Bucket* RateLimiter::Find(const std::string& key) {
    const auto found = buckets_.find(key);
    if (found != buckets_.end()) return &found->second;
    return nullptr;
}

// An address without a bucket is allowed, as it would start with a full one. If the table is full
// and the overflow bucket is in use, that one is judged instead. Peek creates no bucket and sweeps
// nothing, though Decide still refills the bucket it looks at.
RateDecision RateLimiter::Peek(std::string_view address, Clock::time_point now) {
    const std::string key = RateLimitKey(address);
    std::lock_guard lock(mutex_);
    Bucket* bucket = Find(key);
    if (!bucket && buckets_.size() >= settings_.maxAddresses && overflowStarted_)
        bucket = &overflow_;
    if (!bucket) return {};
    return Decide(*bucket, now, false);
}

size_t RateLimiter::TrackedAddresses() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

}  // namespace pekorin::board
