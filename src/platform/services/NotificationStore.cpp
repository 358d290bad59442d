/*
 * Mirrors one record in memory and on disk: the constructor loads it, and each change is followed
 * by a save of the whole record. Failures to read or write are logged and not reported to the
 * caller.
 */
#include "platform/services/NotificationStore.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/services/RecordFile.h"

namespace engine::services {

NotificationStore::NotificationStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void NotificationStore::Load() {
    std::string error;
    if (ReadRecordFile(file_, data_, error)) {
        return;
    }
    std::string renameError;
    // Done while loading, because the next Save() writes to the same path and would replace the
    // unreadable content.
    const std::optional<std::filesystem::path> aside = SetFileAside(file_, &renameError);
    const std::string kept = aside ? "set aside as " + aside->filename().string()
                                   : "could not be set aside: " + renameError;
    LogError(fmt::format("{0} unreadable ({1}), {2}", file_.filename().string(), error, kept));
}

void NotificationStore::Save() const {
    std::string error;
    if (!WriteFileAtomically(file_, WriteRecordText(data_, 2), &error)) {
        // The change in memory stands, so it can differ from the file until a later save succeeds.
        LogError(fmt::format("{0} could not be written: {1}", file_.filename().string(), error));
    }
}

void NotificationStore::SetPermissionStatus(NotificationPermissionStatus status) {
    data_.permissionStatus = status;
    Save();
}

void NotificationStore::Schedule(Notification notification) {
    // The old entry goes and the new one is appended, so rescheduling an id moves it to the end.
    std::erase_if(data_.scheduled,
                  [&](const Notification& pending) { return pending.id == notification.id; });
    data_.scheduled.push_back(std::move(notification));
    Save();
}

void NotificationStore::CancelAll() {
    data_.scheduled.clear();
    Save();
}

}  // namespace engine::services
