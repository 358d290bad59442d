#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lasso::backend {

struct Review {
    std::int64_t id = 0;
    std::int64_t projectId = 0;
    std::string platform;
    std::string version;
    std::string userId;
    int rating = 0;
    std::string text;
    std::string createdAt;  // UTC, "2025-01-31T12:34:56Z"
};

// The reviews, in one SQLite file. Every statement is prepared once with bound parameters; calls
// may come from several threads (one connection, serialised by a mutex).
class ReviewStore {
public:
    // Opens or creates the file and its table; nullptr with *error set when it cannot.
    static std::unique_ptr<ReviewStore> Open(const std::filesystem::path& file, std::string* error);
    ~ReviewStore();
    ReviewStore(const ReviewStore&) = delete;
    ReviewStore& operator=(const ReviewStore&) = delete;

    // Stores the review (its id is ignored; an empty createdAt becomes now) and answers its id.
    std::optional<std::int64_t> Add(const Review& review, std::string* error);
    // The project's reviews in the order they were stored, only one platform's when given: at
    // most `limit` of them, those whose id is above `afterId`.
    std::optional<std::vector<Review>> List(std::int64_t projectId,
                                            const std::optional<std::string>& platform,
                                            std::int64_t afterId, std::int64_t limit,
                                            std::string* error);

    static std::string NowUtc();

private:
    ReviewStore() = default;

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* listProject_ = nullptr;
    sqlite3_stmt* listPlatform_ = nullptr;
};

}  // namespace lasso::backend
