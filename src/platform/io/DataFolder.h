#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Where the app keeps its data: $XDG_DATA_HOME/<name> when that is an absolute path, else
// $HOME/.local/share/<name>, else <current folder>/<name>.
std::filesystem::path DefaultDataFolder(std::string_view appFolderName);

// Creates `folder` and its missing parents. False, with *error (when given) set, when it cannot be
// created or exists as something other than a folder.
bool EnsureFolder(const std::filesystem::path& folder, std::string* error = nullptr);

}  // namespace engine
