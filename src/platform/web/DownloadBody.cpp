/*
 * Collects a download in a temporary file beside its target and renames it into place once
 * complete, so readers of the target never see a half-written body. The temporary file is opened
 * by the first Write, or by Commit when no bytes came, so an empty body still yields a file.
 * Whatever was not committed is deleted by the destructor.
 */
#include "platform/web/DownloadBody.h"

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
    // ftruncate leaves the file offset where it was; without the seek the next write would start
    // past a gap of zeros.
    if (fd_ >= 0 && (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)) {
        Fail("truncate", temp_, errno);
    }
}

bool DownloadBody::Commit() {
    if (!EnsureOpen() || !SyncAndClose()) {
        return false;
    }
    // The data is synced and closed before the rename, so the target name is not given to bytes
    // still waiting to be stored.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        return Fail("write", target_, errno);
    }
    // The temporary name no longer exists, so Discard must not try to unlink it.
    temp_.clear();
    SyncFolder(FolderOf(target_));
    return true;
}

std::string DownloadBody::TemporaryPrefix(const fs::path& target) {
    std::string name = ".";  // appended in steps: GCC 12 misreads "." + string at -O3
    name += target.filename().string();
    name += ".part-";
    return name;
}

// Matches by prefix alone, so it would also delete the file of a download still running for this
// target; call it before one starts.
void DownloadBody::RemoveLeftovers(const fs::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

fs::path DownloadBody::FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Opens the temporary file on first use; false when that fails or failed before.
bool DownloadBody::EnsureOpen() {
    if (fd_ >= 0) {
        return true;
    }
    if (failed_) {
        return false;
    }
    const fs::path folder = FolderOf(target_);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return Fail("create the folder", folder, ec.value());
    }
    std::string pattern = (folder / (TemporaryPrefix(target_) + "XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        return Fail("write", target_, errno);
    }
    // Set only after the file exists, with the name mkostemp filled in, so Discard removes just
    // what was created.
    temp_ = pattern;
    return true;
}

bool DownloadBody::SyncAndClose() {
    if (!SyncDescriptor(fd_)) {
        return Fail("sync", temp_, errno);
    }
    // fd_ is cleared before the result is known, so a failed close is not repeated by Discard.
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
