/*
 * Keeps reviews in an SQLite file through one connection and three statements prepared when the
 * store is opened. Open() must finish its steps in order, connection, then schema, then
 * statements, before a store is handed out. Add() and List() reuse those statements, whose
 * bindings and cursor are shared state, so both hold mutex_ from the first reset to the last.
 * Failures come back as an empty result, with the reason in *error if the caller gave one.
 */
#include "app/backend/ReviewStore.h"

#include <ctime>

#include <sqlite3.h>

namespace lasso::backend {

namespace {

// Runs at every opening and leaves an existing table as it is, so editing a column here does not
// change files already created. AUTOINCREMENT keeps ids rising without reuse, which paging by id
// relies on. A rating outside 1 to 5 makes the insert fail.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reviews ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  project_id INTEGER NOT NULL,"
    "  platform TEXT NOT NULL,"
    "  version TEXT NOT NULL,"
    "  user_id TEXT NOT NULL,"
    "  rating INTEGER NOT NULL CHECK (rating BETWEEN 1 AND 5),"
    "  review TEXT NOT NULL,"
    "  created_at TEXT NOT NULL"
    ");"
    "CREATE INDEX IF NOT EXISTS reviews_by_project ON reviews (project_id, platform);";

constexpr const char* kInsert =
    "INSERT INTO reviews (project_id, platform, version, user_id, rating, review, created_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7);";

// List() reads the columns by position, so their order here must match the indexes there.
constexpr const char* kColumns =
    "SELECT id, project_id, platform, version, user_id, rating, review, created_at FROM reviews ";

// sqlite3_errmsg() describes the latest failed call on the connection, so this has to run before
// another call replaces the message.
bool Fail(std::string* error, const std::string& what, sqlite3* db) {
    if (error != nullptr) {
        *error = what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    }
    return false;
}

// Binds text as a copy, with its exact length (NUL bytes included).
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // The copy matters: Add() may pass a temporary that is gone before the statement is stepped.
    // An empty string is bound as empty text, not as NULL, and so satisfies NOT NULL.
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its size. SQLite's buffer lasts only until the next step or reset, hence the
    // copy.
    return text == nullptr ? std::string()
                           : std::string(text, sqlite3_column_bytes(statement, column));
}

}  // namespace

// Fixed width and largest unit first, so comparing two of these texts also compares their times.
// gmtime_r fills a local struct, where gmtime would share a static one between threads.
std::string ReviewStore::NowUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::unique_ptr<ReviewStore> ReviewStore::Open(const std::filesystem::path& file,
                                               std::string* error) {
    // Owned from the start, so each early return below runs the destructor. SQLite usually hands
    // back a connection even when opening fails, and that one must be closed too.
    std::unique_ptr<ReviewStore> store(new ReviewStore());
    const std::string what = "review store " + file.string();
    if (sqlite3_open_v2(file.c_str(), &store->db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        Fail(error, what, store->db_);
        return nullptr;
    }
    // Set before the first statements run, so that they too wait up to 5 seconds for another
    // connection's lock instead of failing at once.
    sqlite3_busy_timeout(store->db_, 5000);
    sqlite3_extended_result_codes(store->db_, 1);
    // Constant statements without parameters.
    if (sqlite3_exec(store->db_, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(store->db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(error, what, store->db_);
        return nullptr;
    }
    // Parameters: ?1 project, ?2 platform, ?3 the id after which the page starts, ?4 its size.
    const std::string listProject =
        std::string(kColumns) + "WHERE project_id = ?1 AND id > ?3 ORDER BY id LIMIT ?4;";
    const std::string listPlatform = std::string(kColumns) +
                                     "WHERE project_id = ?1 AND platform = ?2 AND id > ?3 "
                                     "ORDER BY id LIMIT ?4;";
    // Preparing needs the table to exist, so this follows the schema.
    if (sqlite3_prepare_v2(store->db_, kInsert, -1, &store->insert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(store->db_, listProject.c_str(), -1, &store->listProject_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(store->db_, listPlatform.c_str(), -1, &store->listPlatform_, nullptr) !=
            SQLITE_OK) {
        Fail(error, what, store->db_);
        return nullptr;
    }
    return store;
}

// Statements go first: sqlite3_close() refuses to close a connection that still has some. After a
// failed Open() some pointers may be null, which these calls accept.
ReviewStore::~ReviewStore() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(listProject_);
    sqlite3_finalize(listPlatform_);
    sqlite3_close(db_);
}

std::optional<std::int64_t> ReviewStore::Add(const Review& review, std::string* error) {
    std::lock_guard lock(mutex_);
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    sqlite3_bind_int64(insert_, 1, review.projectId);
    BindText(insert_, 2, review.platform);
    BindText(insert_, 3, review.version);
    BindText(insert_, 4, review.userId);
    sqlite3_bind_int(insert_, 5, review.rating);
    BindText(insert_, 6, review.text);
    BindText(insert_, 7, review.createdAt.empty() ? NowUtc() : review.createdAt);
    const int step = sqlite3_step(insert_);
    // Reset before the result is examined, so that a failed insert does not leave the statement
    // active; `step` keeps the outcome.
    sqlite3_reset(insert_);
    if (step != SQLITE_DONE) {
        Fail(error, "storing a review", db_);
        return std::nullopt;
    }
    // The last row id belongs to the connection, not to the statement, so it is read while the
    // lock still keeps other inserts out.
    return sqlite3_last_insert_rowid(db_);
}

// To page, pass the id of the last review received as `afterId`: with ids 3, 5, 9 and limit 2,
// afterId 0 gives 3 and 5, then 5 gives 9. SQLite takes a negative limit as no limit. An empty
// vector means no matching rows, nullopt a failure.
std::optional<std::vector<Review>> ReviewStore::List(std::int64_t projectId,
                                                     const std::optional<std::string>& platform,
                                                     std::int64_t afterId, std::int64_t limit,
                                                     std::string* error) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = platform ? listPlatform_ : listProject_;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    sqlite3_bind_int64(statement, 1, projectId);
    // Both queries use the same parameter numbers, so 3 and 4 fit either one; the project query
    // has no use for 2.
    if (platform) {
        BindText(statement, 2, *platform);
    }
    sqlite3_bind_int64(statement, 3, afterId);
    sqlite3_bind_int64(statement, 4, limit);
    std::vector<Review> reviews;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        Review review;
        review.id = sqlite3_column_int64(statement, 0);
        review.projectId = sqlite3_column_int64(statement, 1);
        review.platform = ColumnText(statement, 2);
        review.version = ColumnText(statement, 3);
        review.userId = ColumnText(statement, 4);
        review.rating = sqlite3_column_int(statement, 5);
        review.text = ColumnText(statement, 6);
        review.createdAt = ColumnText(statement, 7);
        reviews.push_back(std::move(review));
    }
    sqlite3_reset(statement);
    // The loop also ends on an error, and then the rows read so far are dropped rather than passed
    // off as a full page.
    if (step != SQLITE_DONE) {
        Fail(error, "listing reviews", db_);
        return std::nullopt;
    }
    return reviews;
}

}  // namespace lasso::backend
