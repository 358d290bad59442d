/*
 * Picks the app's data folder from the environment and creates folders on request, reporting
 * failures through return values.
 */
#include "platform/io/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value of an environment variable as a path; empty when it is not set.
fs::path EnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? fs::path(value) : fs::path();
}

}  // namespace

fs::path DefaultDataFolder(std::string_view appFolderName) {
    const fs::path name(appFolderName);
    const fs::path xdgDataHome = EnvironmentPath("XDG_DATA_HOME");
    // An unset variable gives an empty path, which is not absolute, so it falls through like a
    // relative one.
    if (xdgDataHome.is_absolute()) {
        return xdgDataHome / name;
    }
    const fs::path home = EnvironmentPath("HOME");
    if (!home.empty()) {
        return home / ".local" / "share" / name;
    }
    std::error_code ignored;
    // If the current folder cannot be told, the result is just the relative name.
    return fs::current_path(ignored) / name;
}

bool EnsureFolder(const fs::path& folder, std::string* error) {
    std::error_code code;
    fs::create_directories(folder, code);
    // The error code is tested because create_directories also returns false for a folder that
    // already exists.
    if (!code) {
        return true;
    }
    if (error != nullptr) {
        *error = fmt::format("cannot create folder {0}: {1}", folder.string(), code.message());
    }
    return false;
}

}  // namespace engine
