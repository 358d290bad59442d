/*
 * Locates the packaged assets relative to the running binary, which Linux exposes as the link
 * /proc/self/exe.
 */
#include "platform/io/AssetsFolder.h"

#include <system_error>

namespace engine {

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

std::filesystem::path PackagedAssetsFolder() {
    // Folds any ".." in the text of the path without touching the disk.
    return (ExecutableFolder() / LASSO_ASSETS_FROM_EXE).lexically_normal();
}

}  // namespace engine
