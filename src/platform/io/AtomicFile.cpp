/*
 * Replaces files through a temporary one and reads them back whole. WriteFileAtomically ensures
 * the folder, has WriteTemporary write, sync and close the new content, then renames it over the
 * target and syncs the folder. The content must be synced before the rename, or a crash could
 * leave the new name pointing at incomplete data. Failing steps end in Fail or Discard, whose
 * constant false lets callers return them directly.
 */
#include "platform/io/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/io/DataFolder.h"
#include "platform/io/FileSync.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets *error to "<what>: <system error text of code>"; always false.
bool Fail(std::string* error, std::string_view what, int code) {
    if (error != nullptr) {
        *error = fmt::format("{0}: {1}", what, std::generic_category().message(code));
    }
    return false;
}

std::string Describe(std::string_view verb, const fs::path& path) {
    return fmt::format("cannot {0} {1}", verb, path.string());
}

// Closes (when open) and removes the temporary file after a step failed with errno; always false.
bool Discard(int fd, const fs::path& temp, std::string_view what, std::string* error) {
    // Saved first, because close and unlink may overwrite errno.
    const int code = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    ::unlink(temp.c_str());
    return Fail(error, what, code);
}

// Writes, syncs and closes the temporary file; it does not exist afterwards unless this succeeds.
bool WriteTemporary(const fs::path& temp, std::string_view bytes, FileAccess access,
                    std::string* error) {
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        return Fail(error, Describe("create", temp), errno);
    }
    // The umask can also strip bits from the mode given to open, so this sets the exact one.
    if (::fchmod(fd, mode) != 0) {  // a leftover temporary file keeps its old mode otherwise
        return Discard(fd, temp, Describe("set the access of", temp), error);
    }
    if (!WriteAllBytes(fd, bytes)) {
        return Discard(fd, temp, Describe("write", temp), error);
    }
    if (!SyncDescriptor(fd)) {
        return Discard(fd, temp, Describe("sync", temp), error);
    }
    // Closing can still report a write error. The descriptor is not to be closed again after that,
    // hence the -1 passed to Discard.
    if (::close(fd) != 0) {
        return Discard(-1, temp, Describe("close", temp), error);
    }
    return true;
}

std::optional<std::string> ReadAll(int fd) {
    std::string content;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) {
            return content;
        }
        if (count < 0 && errno != EINTR) {
            return std::nullopt;
        }
        // An interrupted read appends nothing and is tried again; a count of 0 is the end of the
        // file.
        content.append(buffer, count < 0 ? 0 : static_cast<std::size_t>(count));
    }
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string* error,
                         FileAccess access) {
    const fs::path parent = path.parent_path();
    // A bare name such as "save.json" has an empty parent, which stands for the current folder.
    const fs::path folder = parent.empty() ? fs::path(".") : parent;
    if (!EnsureFolder(folder, error)) {
        return false;
    }
    fs::path temp = path;
    // Appends to the file name, not as a new path element: "a/save.json" becomes
    // "a/save.json.tmp". Staying in the same folder matters because rename cannot cross file
    // systems.
    temp += ".tmp";
    if (!WriteTemporary(temp, bytes, access, error)) {
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return Discard(-1, temp, Describe("replace", path), error);
    }
    // A false from here comes after the rename: the new content is already in place, but its
    // durability is not confirmed.
    return SyncFolder(folder, error);
}

std::optional<fs::path> SetFileAside(const fs::path& path, std::string* error) {
    fs::path aside = path;
    aside += ".bad";
    std::error_code code;
    fs::rename(path, aside, code);
    if (code) {
        if (error != nullptr) {
            *error = code.message();
        }
        return std::nullopt;
    }
    return aside;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // An empty file gives an empty string, which is distinct from nullopt.
    std::optional<std::string> content = ReadAll(fd);
    ::close(fd);
    return content;
}

}  // namespace engine
