#pragma once

#include <filesystem>

namespace engine {

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path ExecutableFolder();

// Where this build's packaged assets lie: LASSO_ASSETS_FROM_EXE (a relative path set by the
// build, the same in the build tree and in an installed layout) from the executable's folder.
std::filesystem::path PackagedAssetsFolder();

}  // namespace engine
