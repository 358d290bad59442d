#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The body of a file download on its way to `target`: streamed into a temporary file beside it,
// created with any missing folders on the first write, which replaces `target` on Commit(). Until
// then `target` is left as it was; the temporary file is removed unless it was committed. The
// first failure is kept: Failed() turns true and Error() says what could not be done.
class DownloadBody {
public:
    explicit DownloadBody(std::filesystem::path target);
    ~DownloadBody();
    DownloadBody(const DownloadBody&) = delete;
    DownloadBody& operator=(const DownloadBody&) = delete;

    bool Write(std::string_view bytes);
    // Forgets what was written so far (before a redirect is followed).
    void Reset();
    // Makes the bytes written the target file (an empty one when there were none).
    bool Commit();

    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

private:
    std::filesystem::path Folder() const;
    bool EnsureOpen();
    bool SyncAndClose();
    bool Fail(std::string_view what, const std::filesystem::path& path, int code);
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
