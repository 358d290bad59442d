/*
 * Gives back-end tests their own copy of the sample data folder, shared sample credentials and the
 * text of a sample project document.
 */
#pragma once

#include <filesystem>
#include <string>

#include "app/backend/BackendOptions.h"
#include "platform/io/AtomicFile.h"

namespace backend_test {

inline constexpr const char* kSignature = "lr-sample-signature-0123456789abcdefghij";
inline constexpr const char* kUserId = "AbCdEfGhIjKlMnOpQrStUvWxYz012345";

// A copy of the sample data folder in `folder` / "data".
inline std::filesystem::path CopySampleData(const std::filesystem::path& folder) {
    const std::filesystem::path data = folder / "data";
    std::filesystem::copy(lasso::backend::DefaultDataFolder(), data,
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(data / "reviews.sqlite3");  // in case the sample folder was served
    // SQLite keeps recent writes in these side files, so they have to go together with the
    // database they belong to.
    std::filesystem::remove(data / "reviews.sqlite3-wal");
    std::filesystem::remove(data / "reviews.sqlite3-shm");
    return data;
}

inline std::string SampleDocument(const std::string& platform) {
    // An unreadable file gives an empty string, so a test has to check for that.
    return engine::ReadWholeFile(lasso::backend::DefaultDataFolder() / "projects" /
                                 ("4127_" + platform + ".json"))
        .value_or("");
}

}  // namespace backend_test
