#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lasso::backend {

// Admits at most `limit` events per key in `window` seconds, as a token bucket per key: a key
// starts with `limit` tokens and gets them back at limit / window per second. A limit of 0 admits
// everything. Keys whose bucket is full again are forgotten from time to time, so memory follows
// the keys seen in the last window.
class TokenBuckets {
public:
    using Clock = std::chrono::steady_clock;

    TokenBuckets(int limit, double windowSeconds);

    // Whether `key` has a token at `now`; when it has none, *wait is set to the seconds until it
    // has one.
    bool HasToken(std::string_view key, Clock::time_point now, double* wait);
    // Takes one token (after HasToken() said yes).
    void Take(std::string_view key, Clock::time_point now);
    // Buckets kept in memory.
    std::size_t Size() const { return buckets_.size(); }

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    double TokensOf(const Bucket& bucket, Clock::time_point now) const;
    void Prune(Clock::time_point now);

    int limit_;
    double perSecond_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastPrune_;
};

// The review submissions' limit: per user id and per client address, both in the same window.
class ReviewRateLimit {
public:
    using Clock = TokenBuckets::Clock;

    ReviewRateLimit(int perUser, int perAddress, double windowSeconds);

    // Admits one review of `userId` from `address` at `now` when both have a token left (and
    // takes one of each); otherwise false, with *retryAfter set to the seconds until it would be
    // admitted. Safe from several threads.
    bool Admit(std::string_view userId, std::string_view address, Clock::time_point now,
               double* retryAfter);

private:
    std::mutex mutex_;
    TokenBuckets users_;
    TokenBuckets addresses_;
};

}  // namespace lasso::backend
