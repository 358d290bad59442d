#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Who may read a written file: everyone (0644), or its owner only (0600, for secrets).
enum class FileAccess { Shared, OwnerOnly };

// Replaces `path` with `bytes` so that readers see either the old or the new content: writes
// path + ".tmp" in the same folder with the given access, syncs it, renames it over `path` and
// syncs the folder. Missing parent folders are created. On failure the temporary file is removed,
// *error (when given) describes the failing step and false is returned.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr, FileAccess access = FileAccess::Shared);

// Moves a file that cannot be read to path + ".bad" (replacing an older one), keeping it for
// support rather than deleting it. The new path, or nullopt with *error (when given) set.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path,
                                                  std::string* error = nullptr);

// The whole content of a file, byte for byte; nullopt when it is missing or unreadable.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace engine
