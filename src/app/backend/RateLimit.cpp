/*
 * Limits reviews with token buckets that refill on demand: a bucket stores its tokens and the time
 * of its last change, and no timer runs. Admission asks the user's and the address's bucket first
 * and takes from them only when both agree, so a refused review costs neither. One mutex covers
 * the check and the taking together; the buckets themselves do not lock.
 */
#include "app/backend/RateLimit.h"

#include <algorithm>

namespace lasso::backend {

namespace {

constexpr std::size_t kPruneAbove = 1024;  // buckets kept before full ones are forgotten

}  // namespace

TokenBuckets::TokenBuckets(int limit, double windowSeconds)
    : limit_(std::max(0, limit)),
      perSecond_(windowSeconds > 0 ? limit_ / windowSeconds : static_cast<double>(limit_)) {}

double TokenBuckets::TokensOf(const Bucket& bucket, Clock::time_point now) const {
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    // With a limit of 5 in 60 seconds, 2 tokens after 18 seconds are 2 + 18 * 5 / 60 = 3.5. A
    // `now` before the last update adds nothing.
    return std::min<double>(limit_, bucket.tokens + std::max(0.0, elapsed) * perSecond_);
}

bool TokenBuckets::HasToken(std::string_view key, Clock::time_point now, double* wait) {
    if (limit_ == 0) {
        return true;
    }
    const auto found = buckets_.find(std::string(key));
    const double tokens = found == buckets_.end() ? limit_ : TokensOf(found->second, now);
    if (tokens >= 1) {
        return true;
    }
    // The time for the missing fraction to refill: at 5 per 60 seconds, 0.25 tokens need 0.75 * 12
    // = 9 seconds.
    if (wait != nullptr) {
        *wait = perSecond_ > 0 ? (1 - tokens) / perSecond_ : 0;
    }
    return false;
}

void TokenBuckets::Take(std::string_view key, Clock::time_point now) {
    if (limit_ == 0) {
        return;
    }
    if (buckets_.size() >= kPruneAbove) {
        Prune(now);
    }
    // An existing bucket is left as it is; a new one starts full, so its first event leaves limit
    // - 1.
    const auto [found, added] = buckets_.try_emplace(std::string(key), Bucket{double(limit_), now});
    Bucket& bucket = found->second;
    bucket.tokens = TokensOf(bucket, now) - 1;
    bucket.updated = now;
}

// Forgets the buckets that are full again (a new one starts full): at most once a second.
void TokenBuckets::Prune(Clock::time_point now) {
    if (now - lastPrune_ < std::chrono::seconds(1)) {
        return;
    }
    lastPrune_ = now;
    // Forgetting a full bucket changes no answer, as an unknown key counts as full.
    std::erase_if(buckets_,
                  [&](const auto& entry) { return TokensOf(entry.second, now) >= limit_; });
}

ReviewRateLimit::ReviewRateLimit(int perUser, int perAddress, double windowSeconds)
    : users_(perUser, windowSeconds), addresses_(perAddress, windowSeconds) {}

bool ReviewRateLimit::Admit(std::string_view userId, std::string_view address,
                            Clock::time_point now, double* retryAfter) {
    std::lock_guard lock(mutex_);
    double userWait = 0;
    double addressWait = 0;
    const bool user = users_.HasToken(userId, now, &userWait);
    const bool fromAddress = addresses_.HasToken(address, now, &addressWait);
    if (!user || !fromAddress) {
        // Both buckets must have a token, so the longer wait decides.
        if (retryAfter != nullptr) {
            *retryAfter = std::max(user ? 0.0 : userWait, fromAddress ? 0.0 : addressWait);
        }
        return false;
    }
    users_.Take(userId, now);
    addresses_.Take(address, now);
    return true;
}

}  // namespace lasso::backend
