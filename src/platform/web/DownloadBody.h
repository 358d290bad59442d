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
    // Removes the temporary files that downloads to `target` left when the process was killed;
    // only while no download to it runs.
    static void RemoveLeftovers(const std::filesystem::path& target);
    const std::string& Error() const { return error_; }

private:
    // What the temporary files of a download to `target` are named with, before a random part.
    static std::string TemporaryPrefix(const std::filesystem::path& target);
    static std::filesystem::path FolderOf(const std::filesystem::path& target);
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
