#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Low-level steps of durable writes, shared by atomic files and downloads.

// Writes every byte, resuming after partial writes and interruptions; errno tells why it failed.
bool WriteAllBytes(int fd, std::string_view bytes);
// fsync, retried after interruptions.
bool SyncDescriptor(int fd);
// Makes a rename inside `folder` durable; *error (when given) says what failed.
bool SyncFolder(const std::filesystem::path& folder, std::string* error = nullptr);

}  // namespace engine
