/*
 * Wraps write and fsync in loops that hide interruptions, and syncs a folder by opening it as a
 * descriptor.
 */
#include "platform/io/FileSync.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

namespace engine {

bool WriteAllBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) {
            return false;
        }
        // If 4 of 10 bytes were written, the view shrinks to the last 6; an interruption removes
        // nothing and the write is repeated.
        bytes.remove_prefix(written < 0 ? 0 : static_cast<std::size_t>(written));
    }
    return true;
}

bool SyncDescriptor(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const char* step = "open folder";
    bool synced = fd >= 0;
    int code = errno;
    if (synced) {
        step = "sync folder";
        synced = SyncDescriptor(fd);
        // Copied before close, which may change errno, so the message names the cause of the
        // failed sync.
        code = errno;
        ::close(fd);
    }
    if (!synced && error != nullptr) {
        *error = fmt::format("cannot {0} {1}: {2}", step, folder.string(),
                             std::generic_category().message(code));
    }
    return synced;
}

}  // namespace engine
