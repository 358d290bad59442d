// The notifications store's file: a store that reads holds what the record reader reads, and a
// change written by it reloads the same; an unreadable file is set aside byte for byte and the
// store starts empty.
#include "FuzzSupport.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TemporaryFolder.h"
#include "platform/services/NotificationStore.h"

namespace {

namespace fs = std::filesystem;
using engine::services::Notification;
using engine::services::NotificationStore;
using engine::services::NotificationStoreRecord;

bool Holds(const NotificationStore& store, const NotificationStoreRecord& record) {
    return store.PermissionStatus() == record.permissionStatus &&
           store.Scheduled() == record.scheduled;
}

void CheckReadable(const fs::path& file, const NotificationStoreRecord& expected) {
    NotificationStore store(file);
    fuzz::Check(Holds(store, expected), "the store holds what the file reads as");
    store.Schedule(Notification{"fuzz", "Title", "Body", {60, true}});
    const NotificationStore reloaded(file);
    fuzz::Check(reloaded.PermissionStatus() == store.PermissionStatus() &&
                    reloaded.Scheduled() == store.Scheduled(),
                "a written store reloads the same");
}

void CheckUnreadable(const fs::path& file, std::string_view bytes) {
    const NotificationStore store(file);
    fuzz::Check(Holds(store, NotificationStoreRecord{}), "an unreadable file gives an empty store");
    fuzz::Check(!fs::exists(file) && engine::ReadWholeFile(file.string() + ".bad") == bytes,
                "an unreadable file is set aside byte for byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietProcess process;  // the store logs through the current process
    const fs::path file = process.DataFolder() / engine::services::kNotificationsFile;
    fuzz::Remove(file.string() + ".bad");
    const std::string_view bytes = fuzz::Text(data, size);
    fuzz::WriteInput(file, bytes);
    NotificationStoreRecord expected;
    if (engine::ReadRecordText(bytes, expected)) {
        CheckReadable(file, expected);
    } else {
        CheckUnreadable(file, bytes);
    }
    return 0;
}
