/*
 * Streams a download into a uniquely named temporary file and renames it over the target on
 * Commit. EnsureOpen creates that file lazily, for the first Write or for a Commit without any.
 * While temp_ is set the file is still ours to delete, which the destructor does through Discard;
 * Commit clears it after the rename.
 */
#include "platform/io/DownloadBody.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/io/FileSync.h"

namespace engine {

namespace fs = std::filesystem;

DownloadBody::DownloadBody(fs::path target) : target_(std::move(target)) {}

DownloadBody::~DownloadBody() {
    Discard();
}

bool DownloadBody::Write(std::string_view bytes) {
    if (!EnsureOpen()) {
        return false;
    }
    return WriteAllBytes(fd_, bytes) || Fail("write", temp_, errno);
}

void DownloadBody::Reset() {
    // Both calls are needed: without the seek, the next write would land at the old offset and
    // leave a gap of zeros before it.
    if (fd_ >= 0 && (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)) {
        Fail("truncate", temp_, errno);
    }
}

bool DownloadBody::Commit() {
    if (!EnsureOpen() || !SyncAndClose()) {
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        return Fail("write", target_, errno);
    }
    temp_.clear();
    // The result is not checked: the target is already replaced, so Commit returns true even if
    // this sync fails.
    SyncFolder(Folder());
    return true;
}

fs::path DownloadBody::Folder() const {
    return target_.has_parent_path() ? target_.parent_path() : fs::path(".");
}

// Opens the temporary file on first use; false when that fails or failed before.
bool DownloadBody::EnsureOpen() {
    if (fd_ >= 0) {
        return true;
    }
    if (failed_) {
        return false;
    }
    const fs::path folder = Folder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return Fail("create the folder", folder, ec.value());
    }
    std::string name = ".";  // appended in steps: GCC 12 misreads "." + string at -O3
    name += target_.filename().string();
    name += ".part-XXXXXX";
    std::string pattern = (folder / name).string();
    // Replaces the six X characters in place, hence the mutable string: "map.zip" gives
    // ".map.zip.part-" and a unique ending. temp_ is set only after success, so Discard never
    // unlinks a file that was not created.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        return Fail("write", target_, errno);
    }
    temp_ = pattern;
    return true;
}

bool DownloadBody::SyncAndClose() {
    if (!SyncDescriptor(fd_)) {
        return Fail("sync", temp_, errno);
    }
    // fd_ becomes -1 even if close fails, so Discard cannot close the same descriptor twice.
    if (::close(std::exchange(fd_, -1)) != 0) {
        return Fail("close", temp_, errno);
    }
    return true;
}

// Keeps the first failure, described as "Cannot <what> <path>: <system error text>"; always false.
bool DownloadBody::Fail(std::string_view what, const fs::path& path, int code) {
    if (!failed_) {
        failed_ = true;
        error_ = fmt::format("Cannot {0} {1}: {2}", what, path.string(),
                             std::generic_category().message(code));
    }
    return false;
}

void DownloadBody::Discard() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace engine
